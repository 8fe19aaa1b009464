#!/usr/bin/env bash
# A LAN that drops multicast both ways (a switch with IGMP snooping, a Wi-Fi access point),
# made with nftables rules on both sides: the search by the group finds nothing, and watch finds
# the adapters that answer the host's address by --broadcast and by --sweep, as search does.
# Usage: multicast_dropped_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

# Generous for Wine's start and a busy machine.
if [ "$MODE" = wine ]; then patience=240; else patience=60; fi

command -v nft >/dev/null || { echo "nft is missing: cannot drop multicast"; exit 77; }
start_lan 10.213.1.10/24 10.213.1.11/24
for side in host adapters; do
  "$vlan" exec "$lan" "$side" nft -f - <<'RULES' || exit 1
table ip multicast_dropped {
  chain in { type filter hook input priority 0; ip daddr 224.0.0.0/4 drop; }
  chain out { type filter hook output priority 0; ip daddr 224.0.0.0/4 drop; }
}
RULES
done
start_wine
start_sim --reply-to sender --adapter name=Alpha,ip=10.213.1.10 --adapter name=Beta,ip=10.213.1.11

cli search
expect_eq "the search by the group hears nothing" "1|" "$(cat "$work/status")|$(cat "$work/out")"

# The watch's process in the host's namespace (under Wine, the Windows program's).
watch_pids() {
  local pid
  for pid in $(ip netns pids "$lan-host"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'dunmere-cli.* watch' && echo "$pid"
  done
}
# Wine turns SIGINT into the console's Ctrl-C.
if [ "$MODE" = wine ]; then term=INT; else term=TERM; fi

# Watches until both adapters have appeared, then stops it.
watch_until_both() { # name, watch options
  local name=$1; shift
  cli_as "$name" watch --interval 2 "$@" &
  local job=$!
  wait_for_line "$work/${name}out" 'Alpha' && wait_for_line "$work/${name}out" 'Beta'
  kill -s "$term" $(watch_pids)
  wait "$job"
}

watch_until_both broadcast --broadcast
expect_eq "watch --broadcast: both appear, and the watch ends with status 0" \
  "0|Alpha,Beta" \
  "$(cat "$work/broadcaststatus")|$(grep ' appeared ' "$work/broadcastout" | grep -oE 'Alpha|Beta' | sort | paste -sd,)"

watch_until_both sweep --sweep 10.213.1.8/29 --json
expect_eq "watch --sweep --json: both appear as JSON Lines, and the watch ends with status 0" \
  "0|Alpha,Beta" \
  "$(cat "$work/sweepstatus")|$(grep '"event": "appeared"' "$work/sweepout" | grep -oE '"name": "(Alpha|Beta)"' | grep -oE 'Alpha|Beta' | sort | paste -sd,)"
expect_eq "and nothing on stderr" "" "$(cat "$work/sweeperr")"

finish_test
