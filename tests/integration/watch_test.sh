#!/usr/bin/env bash
# dunmere-cli watch against simulated adapters on a virtual LAN: the simulator restarted with
# other settings between two of watch's searches, so that adapters appear, change and go; in
# JSON Lines (Alpha moves), then in text (Alpha renamed, a DHCP client now); ended by a signal
# with a last line and status 0.
# Usage: watch_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

# Generous for Wine's start and a busy machine; a search takes 1.2 s, one every 5 s.
if [ "$MODE" = wine ]; then patience=240; else patience=60; fi
interval=5

start_lan
start_wine

# Waits until the file holds a line that matches, for at most $patience seconds.
# Restarts the simulator with other adapters between two searches. Called as soon as a search's
# lines are out: that search has ended, and the next one starts a whole interval after it
# started, some 3.8 s from now, of which the restart needs a small part.
restart_between_searches() {
  stop_sim
  start_sim "$@"
}

# The watch's process in the host's namespace (under Wine, the Windows program's).
watch_pids() {
  local pid
  for pid in $(ip netns pids "$lan-host"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'dunmere-cli.* watch' && echo "$pid"
  done
}

alpha=name=Alpha,ip=10.213.1.10,id=02:00:5e:10:00:01
beta=name=Beta,ip=10.213.1.11,id=02:00:5e:10:00:02
gamma=name=Gamma,ip=10.213.1.12,id=02:00:5e:10:00:03

# Watches while the LAN changes: Alpha and Beta appear; Alpha changes (its settings given) and
# Gamma appears; Beta goes. Each change is made right after the search whose lines announce
# that the LAN is as the last change left it. Then the signal.
watch_the_lan() { # name, signal, Alpha's changed settings, watch options
  local name=$1 signal=$2 changed=$3; shift 3
  stop_sim
  start_sim --adapter "$alpha" --adapter "$beta"
  cli_as "$name" watch --interval "$interval" "$@" &
  local job=$!
  wait_for_line "$work/${name}out" 'Beta' || return 1
  restart_between_searches --adapter "$changed" --adapter "$beta" --adapter "$gamma"
  wait_for_line "$work/${name}out" 'Gamma' || return 1
  restart_between_searches --adapter "$changed" --adapter "$gamma"
  wait_for_line "$work/${name}out" 'gone' || return 1
  kill -s "$signal" $(watch_pids)
  wait "$job"
}

# A stop by SIGTERM natively; Wine turns SIGINT into the console's Ctrl-C.
if [ "$MODE" = wine ]; then term=INT; else term=TERM; fi

watch_the_lan json INT "${alpha/10.213.1.10/10.213.1.30}" --json
cat <<REPORT
--- watch --json printed:
$(cat "$work/jsonout")
---
REPORT
expect_eq "watch --json: status 0 after SIGINT, nothing on stderr" "0|" \
  "$(cat "$work/jsonstatus")|$(cat "$work/jsonerr")"
expect_true "each line starts with its UTC time" \
  test "$(grep -cvE '^\{"time": "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z", "event": ' "$work/jsonout")" -eq 0
alpha_json='"name": "Alpha", "ip": "10.213.1.10", "netmask": "255.255.255.0", "gateway": "10.213.1.1", "dhcp": false, "local": "10.213.1.1", "id": "02:00:5e:10:00:01"'
beta_json='"name": "Beta", "ip": "10.213.1.11", "netmask": "255.255.255.0", "gateway": "10.213.1.1", "dhcp": false, "local": "10.213.1.1", "id": "02:00:5e:10:00:02"'
gamma_json='"name": "Gamma", "ip": "10.213.1.12", "netmask": "255.255.255.0", "gateway": "10.213.1.1", "dhcp": false, "local": "10.213.1.1", "id": "02:00:5e:10:00:03"'
expect_eq "watch --json: appeared, changed (ip, old and new), appeared, gone after 3 searches, end" \
  "{\"event\": \"appeared\", \"adapter\": {$alpha_json}}
{\"event\": \"appeared\", \"adapter\": {$beta_json}}
{\"event\": \"changed\", \"adapter\": {${alpha_json/10.213.1.10/10.213.1.30}}, \"changes\": {\"ip\": {\"old\": \"10.213.1.10\", \"new\": \"10.213.1.30\"}}}
{\"event\": \"appeared\", \"adapter\": {$gamma_json}}
{\"event\": \"gone\", \"adapter\": {$beta_json}, \"missed\": 3}
{\"event\": \"end\", \"searches\": N}" \
  "$(sed -e 's/^{"time": "[^"]*", /{/' -e 's/"searches": [0-9]*/"searches": N/' "$work/jsonout")"
# One to list them, one to see the change, three more to miss Beta.
expect_true "the last line counts the searches, at least 5" \
  grep -qE '"searches": ([5-9]|[1-9][0-9])}$' "$work/jsonout"

watch_the_lan text "$term" "${alpha/Alpha/Alpha-2},dhcp=1"
expect_eq "watch: status 0 after SIG$term" "0|" "$(cat "$work/textstatus")|$(cat "$work/texterr")"
expect_eq "watch: the same in text, after the time" \
  "appeared  \"Alpha\" at 10.213.1.10 (02:00:5e:10:00:01): netmask 255.255.255.0, gateway 10.213.1.1, static
appeared  \"Beta\" at 10.213.1.11 (02:00:5e:10:00:02): netmask 255.255.255.0, gateway 10.213.1.1, static
changed   \"Alpha-2\" at 10.213.1.10 (02:00:5e:10:00:01): name \"Alpha\" -> \"Alpha-2\", static address -> DHCP client
appeared  \"Gamma\" at 10.213.1.12 (02:00:5e:10:00:03): netmask 255.255.255.0, gateway 10.213.1.1, static
gone      \"Beta\" at 10.213.1.11 (02:00:5e:10:00:02): missed 3 searches in a row
ended     after N searches" \
  "$(sed -E -e 's/^[0-9TZ:-]{20}  //' -e 's/after [0-9]+ searches/after N searches/' "$work/textout")"

finish_test
