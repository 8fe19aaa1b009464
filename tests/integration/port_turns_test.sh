#!/usr/bin/env bash
# One port, many runs: adapters that answer to the searching host's address, a watch running,
# and searches beside it; each lists every adapter, as the runs take turns at port 13579 (on a
# terminal a search says whom it waits for). Natively also: another program that shares the port
# named by doctor, and a host without a route for the group, where the searches that do not go to
# the group warn and still hear the adapters, and doctor gives the command that adds the route.
# Usage: port_turns_test.sh native|wine CLI SIM HOLDER
MODE=$1 CLI=$2 SIM=$3 HOLDER=$4
source "$(dirname "$0")/lan_fixture.sh"

# Generous for Wine's start and a busy machine.
if [ "$MODE" = wine ]; then patience=240; else patience=60; fi

start_lan 10.213.1.10/24 10.213.1.11/24
start_wine
start_sim --reply-to sender --adapter name=Alpha,ip=10.213.1.10 --adapter name=Beta,ip=10.213.1.11

requests() { grep -c '^recv op=1 ' "$work/sim.log"; }

watch_pids() {
  local pid
  for pid in $(ip netns pids "$lan-host"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'dunmere-cli.* watch' && echo "$pid"
  done
}

stop_watch() { # job
  kill -s "$term" $(watch_pids)
  wait "$1"
}

# Wine turns SIGINT into the console's Ctrl-C.
if [ "$MODE" = wine ]; then term=INT; else term=TERM; fi

cli_as watch watch --interval 3 &
watch_job=$!
wait_for_line "$work/watchout" Beta || exit 1
listed=""
for i in 1 2 3 4; do
  cli search
  listed+="$(cat "$work/status") $(cut -f1 "$work/out" | sort | paste -sd,);"
done
expect_eq "four searches beside the watch: each lists both adapters" \
  "0 Alpha,Beta;0 Alpha,Beta;0 Alpha,Beta;0 Alpha,Beta;" "$listed"
cli search --json
expect_eq "and one more with --json" "0|2" "$(cat "$work/status")|$(grep -c '"name"' "$work/out")"
stop_watch "$watch_job"
expect_eq "the watch heard both at every search: status 0, nothing gone, no silent search" \
  "0|2|0" "$(cat "$work/watchstatus")|$(grep -c '  appeared  ' "$work/watchout")|$(grep -cE '  (gone|silent)  ' "$work/watchout")"

if [ "$MODE" = native ]; then
  # A watch whose searches last 3 s: a search on a terminal, started while one runs, waits.
  cli_as slow watch --interval 4 --timeout 3 &
  slow_job=$!
  wait_for_line "$work/slowout" Beta || exit 1
  before=$(requests)
  for i in $(seq 100); do [ "$(requests)" -gt "$before" ] && break; sleep 0.05; done
  "$vlan" exec "$lan" host script -qec "$CLI search" /dev/null >"$work/tty" 2>&1
  sed -i 's/\r$//' "$work/tty"
  stop_watch "$slow_job"
  expect_true "on a terminal the search says whom it waits for ($(head -1 "$work/tty"))" \
    grep -qE "^dunmere-cli: waiting for dunmere-cli watch \(pid [0-9]+\), which holds UDP port 13579$" "$work/tty"
  expect_eq "and then lists both" 2 "$(grep -cE '^(Alpha|Beta)	' "$work/tty")"

  # Another program of the same user shares the port: doctor names it.
  hold_port --reuse
  cli doctor
  expect_true "doctor names the other holder of the port" \
    grep -qx "UDP port 13579: also held by udp_port_holder (pid $holder): replies to this host's address reach only one of them" "$work/out"
  release_port

  # No route for the group (nor a default route that would carry it).
  "$vlan" exec "$lan" host ip route del 224.0.0.0/4
  "$vlan" exec "$lan" host ip route del default
  join='dunmere-cli: warning: joining the group 224.0.0.1 failed: No such device; only the replies sent to this host'"'"'s address are heard'
  cli search
  expect_eq "without the route a search by the group cannot join it: status 3" \
    "3|dunmere-cli: cannot set up the UDP endpoint: joining the group 224.0.0.1 failed: No such device
dunmere-cli: try --broadcast (search, watch), --target ADDR or --bind ADDR; dunmere-cli doctor tells why" \
    "$(cat "$work/status")|$(cat "$work/err")"
  cli search --target 10.213.1.10
  # The simulator answers for all its adapters at any of its addresses.
  expect_eq "search --target without the route: a warning, and the adapters answer" \
    "0|$join|Alpha,Beta" "$(cat "$work/status")|$(cat "$work/err")|$(cut -f1 "$work/out" | sort | paste -sd,)"
  # These name the interface they search from, which the group is joined on without a route (the
  # advice after the failure above names them).
  for options in "--broadcast" "--sweep 10.213.1.8/29" "--bind 10.213.1.1"; do
    cli search $options
    expect_eq "search $options without the route: both adapters answer" \
      "0||Alpha,Beta" "$(cat "$work/status")|$(cat "$work/err")|$(cut -f1 "$work/out" | sort | paste -sd,)"
  done
  cli doctor
  expect_true "doctor gives the command that adds the route" \
    grep -q "Route the group to the adapters' interface, as administrator: ip route add 224.0.0.0/4 dev vlan0;" "$work/out"
  expect_true "and does not say that the window's search finds the adapters" \
    bash -c "! grep -q \"The window's search from\" '$work/out'"
fi

finish_test
