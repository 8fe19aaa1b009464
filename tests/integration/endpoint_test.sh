#!/usr/bin/env bash
# dunmere-cli when port 13579 on the host side is held by another program (natively also by
# another user's program that asks for reuse, by one with thousands of sockets, and as seen by a
# run that is not root): one line on stderr saying so, natively naming the holder as the system
# tells, and status 3, not "no adapter answered"; with the port free again the same search finds
# the adapter.
# Usage: endpoint_test.sh native|wine CLI SIM HOLDER
MODE=$1 CLI=$2 SIM=$3 HOLDER=$4
source "$(dirname "$0")/lan_fixture.sh"

start_lan
start_sim --adapter name=Alpha,ip=10.213.1.10

hold_port
expect_eq "the holder has the port" ready "$(cat "$work/holder.log")"

cli search
expect_eq "search with the port held exits 3" 3 "$(cat "$work/status")"
expect_eq "nothing on stdout" "" "$(cat "$work/out")"
if [ "$MODE" = wine ]; then
  # The error text is the system's own; the step is ours.
  expect_true "one line naming the failed bind" \
    grep -qx 'dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: .\+' "$work/err"
  expect_eq "only that line" 1 "$(wc -l <"$work/err")"
else
  expect_eq "one line naming the failed bind and the program that holds the port" \
    "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already in use (held by udp_port_holder (pid $holder, user root))" \
    "$(cat "$work/err")"
  # A run that is not root cannot see root's descriptors: it names the holder's user.
  "$vlan" exec "$lan" host setpriv --reuid=65534 --regid=65534 --clear-groups "$CLI" search \
    >"$work/out" 2>"$work/err" </dev/null
  expect_eq "a run as nobody names root's holder by its user" \
    "3|dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already in use (held by a program of user root)" \
    "$?|$(cat "$work/err")"
fi

release_port

if [ "$MODE" = native ]; then
  # Another user's program that asks for address and port reuse: on Linux the CLI asks for port
  # reuse only, which the system grants among one user's sockets, so the two cannot share the
  # port and the other cannot take the adapters' unicast replies unseen.
  hold_port --reuse --uid 65534
  expect_eq "another user's holder with address reuse has the port" ready "$(cat "$work/holder.log")"
  cli search
  expect_eq "search beside it exits 3 and names the failed bind and the holder" \
    "3|dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already in use (held by udp_port_holder (pid $holder, user nobody))" \
    "$(cat "$work/status")|$(cat "$work/err")"
  release_port

  # Thousands of another user's sockets at the port: the holders are looked up in one pass over
  # /proc, within a time limit, and the line names the one program once.
  hold_port --uid 65534 --sockets 4000
  expect_eq "another user's 4,000 sockets hold the port" ready "$(cat "$work/holder.log")"
  started=$(date +%s)
  cli search
  took=$(( $(date +%s) - started ))
  expect_eq "search beside them exits 3 and names the holder once" \
    "3|dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already in use (held by udp_port_holder (pid $holder, user nobody))" \
    "$(cat "$work/status")|$(cat "$work/err")"
  expect_true "within seconds ($took s)" test "$took" -lt 10
  release_port
fi

cli search
expect_eq "with the port free the search exits 0" 0 "$(cat "$work/status")"
expect_eq "and lists the adapter" 1 "$(grep -c 'Alpha' "$work/out")"

finish_test
