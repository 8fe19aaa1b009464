#!/usr/bin/env bash
# One port, many runs: adapters that answer to the searching host's address, a watch running,
# and searches beside it; each lists every adapter, as the runs take turns at port 13579 (on a
# terminal a search says whom it waits for). Natively also: fair turns beside a watch that
# searches back to back; another user who holds the lock but not the port, passed after a short
# wait and named; a program that takes the port between a watch's searches, said once, and the
# watch's status 3; another program that shares the port named by doctor; and a host without a
# route for the group, where the searches that do not go to the group warn and still hear the
# adapters, and doctor gives the command that adds the route.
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
    grep -qE "^dunmere-cli: waiting for dunmere-cli \(pid [0-9]+, user root\), which holds UDP port 13579$" "$work/tty"
  expect_eq "and then lists both" 2 "$(grep -cE '^(Alpha|Beta)	' "$work/tty")"

  # Fair turns: a watch that searches back to back lets each search beside it go first.
  cli_as fast watch --interval 1 &
  fast_job=$!
  wait_for_line "$work/fastout" Beta || exit 1
  turns=""
  for i in 1 2 3 4 5; do
    started=$(date +%s)
    cli search
    turns+="$(cat "$work/status") $(cut -f1 "$work/out" | sort | paste -sd,) $(( $(date +%s) - started < 10 ));"
  done
  stop_watch "$fast_job"
  expect_eq "five searches beside watch --interval 1: each lists both, in well under 10 s" \
    "0 Alpha,Beta 1;0 Alpha,Beta 1;0 Alpha,Beta 1;0 Alpha,Beta 1;0 Alpha,Beta 1;" "$turns"

  # Another user holds the lock, not the port: the runs go on after a short wait, naming it.
  netns=$("$vlan" exec "$lan" host stat -L -c %i /proc/self/ns/net)
  lockfile=/tmp/dunmere-cli-13579-net$netns.lock
  "$vlan" exec "$lan" host setpriv --reuid=65534 --regid=65534 --clear-groups \
    flock -o "$lockfile" sleep 600 &
  squatter=$!
  for i in $(seq 100); do flock -n "$lockfile" true || break; sleep 0.05; done
  started=$(date +%s)
  cli search
  took=$(( $(date +%s) - started ))
  expect_eq "beside a lock held without the port a search lists both" \
    "0|Alpha,Beta" "$(cat "$work/status")|$(cut -f1 "$work/out" | sort | paste -sd,)"
  expect_true "after a short wait ($took s)" test "$took" -lt 10
  squatted='dunmere-cli: warning: flock \(pid [0-9]+, user nobody\) holds the lock of UDP port 13579 but not the port: going on without waiting for it'
  expect_true "naming the lock's holder, its user and process: $(cat "$work/err")" \
    grep -qxE "$squatted" "$work/err"
  cli_as squat watch --json --interval 1 &
  squat_job=$!
  for i in $(seq 100); do [ "$(grep -c '"appeared"' "$work/squatout")" -ge 2 ] && break; sleep 0.1; done
  sleep 2
  stop_watch "$squat_job"
  searches=$(grep -o '"searches": [0-9]*' "$work/squatout" | grep -o '[0-9]*$')
  expect_true "watch --json beside it searches ($searches searches)" test "${searches:-0}" -ge 2
  expect_eq "and says so once, on stderr" "1|1" \
    "$(grep -cE "^$squatted\$" "$work/squaterr")|$(grep -c 'holds the lock' "$work/squaterr")"
  kill $(cat "/proc/$squatter/task/$squatter/children") "$squatter"
  wait "$squatter" 2>/dev/null

  # A program takes the port between two searches of a watch, for a while.
  cli_as gap watch --interval 3 &
  gap_job=$!
  wait_for_line "$work/gapout" Beta || exit 1
  for i in $(seq 100); do
    "$vlan" exec "$lan" host "$HOLDER" 13579 >"$work/holder.log" 2>&1 &
    holder=$!
    for j in $(seq 10); do
      grep -q '^ready' "$work/holder.log" && break 2
      kill -0 "$holder" 2>/dev/null || break
      sleep 0.05
    done
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
  done
  sleep 7
  release_port
  wait_for_line "$work/gaperr" 'set up again' || exit 1
  stop_watch "$gap_job"
  expect_eq "the watch says once that the port is taken, by whom, and once that it is free" \
    "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already in use (held by udp_port_holder (pid $holder, user root))
dunmere-cli: the UDP endpoint is set up again: the searches go on" "$(cat "$work/gaperr")"
  expect_eq "and ends with status 3, for the searches it missed" 3 "$(cat "$work/gapstatus")"

  # Another program of the same user shares the port: doctor names it.
  hold_port --reuse
  cli doctor
  expect_true "doctor names the other holder of the port" \
    grep -qx "UDP port 13579: also held by udp_port_holder (pid $holder, user root): replies to this host's address reach only one of them" "$work/out"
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
