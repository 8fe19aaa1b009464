#!/usr/bin/env bash
# dunmere-cli doctor, --broadcast and --sweep on a host with two links: the group is routed to
# the first link, where one adapter sits on a foreign subnet; the other adapters are on the far
# link, answering the host's address. Then doctor with port 13579 held by another program.
# Usage: doctor_test.sh native|wine CLI SIM HOLDER
MODE=$1 CLI=$2 SIM=$3 HOLDER=$4
source "$(dirname "$0")/lan_fixture.sh"

start_lan
"$vlan" far "$lan" || exit 1
"$vlan" exec "$lan" far ip addr add 10.214.1.20/24 dev vlan0
# An identity of its own: the far simulator numbers its adapters' identities from the same
# first one, and doctor advises nothing for an identity at two addresses.
start_sim --adapter name=Lost,ip=10.99.0.5,netmask=255.255.0.0,gateway=10.99.0.1,id=02:00:5e:10:00:99
start_sim_on far "$work/far.log" --reply-to sender \
  --adapter name=Far,ip=10.214.1.20,gateway=10.214.1.1 \
  --adapter name=Farther,ip=10.214.1.21,gateway=10.214.1.1

cli doctor
expect_eq "doctor: status 0" 0 "$(cat "$work/status")"
expect_true "doctor: both interfaces, the group routed to the first" \
  grep -qzE 'Interfaces \(IPv4, up, not loopback\):
  [^\n]+  10\.213\.1\.1  netmask 255\.255\.255\.0  <- the group 224\.0\.0\.1 is routed here \(the window.s search\)
  [^\n]+  10\.214\.1\.1  netmask 255\.255\.255\.0
UDP port 13579: can be bound
' "$work/out"
if [ "$MODE" = native ]; then
  # As root in the namespace, SO_RCVBUFFORCE passes the system's limit: the 4 MB asked for, which
  # Linux tells as twice that.
  expect_true "doctor: the receive buffer the searches got ($(grep '^Receive buffer' "$work/out"))" \
    grep -q '^Receive buffer of the searches: 8388608 bytes as the system tells it (asked for 4194304;' \
    "$work/out"
fi
expect_eq "doctor: the group search from the far link found both far adapters, a line each" \
  '    "Far" 10.214.1.20 (02:00:5e:10:00:01)|    "Farther" 10.214.1.21 (02:00:5e:10:00:02)' \
  "$(lines_after "$work/out" '^  from .*\(10\.214\.1\.1\) to 224\.0\.0\.1: 2 adapters$' 2)"
expect_true "doctor: so does the broadcast search there" \
  grep -q '^  from .*(10\.214\.1\.1) to 10\.214\.1\.255: 2 adapters$' "$work/out"
# A line of doctor's diagnosis and the line after it.
followed_by() { grep -A1 -e "$1" "$work/out" | tail -n +2 | grep -q -e "$2"; }
expect_true "doctor: the far adapters answer where the window does not search" \
  followed_by "The adapters of .*(10\.214\.1\.1) answer, but the group is routed to .*(10\.213\.1\.1), where the window searches\.$" "^    Search with dunmere-cli search --bind 10\.214\.1\.1"
expect_eq "doctor: the adapter on a foreign subnet, with the command that moves it" \
  '    "Lost" at 10.99.0.5|    To move one into the subnet: dunmere-cli static 10.99.0.5 --ip <a free address in 10.213.1.0/24> --netmask 255.255.255.0 --gateway <the router of 10.213.1.0/24> --bind 10.213.1.1' \
  "$(lines_after "$work/out" 'Outside the subnet 10\.213\.1\.0/24 of .*, where the window disables Connect, Disconnect and Configuration:$' 2)"

cli search --broadcast --json
expect_eq "--broadcast: all three, each with the local address that heard it" "0|1|2" \
  "$(cat "$work/status")|$(grep -c '"name": "Lost".*"local": "10.213.1.1"' "$work/out")|$(grep -c '"name": "Far.*"local": "10.214.1.1"' "$work/out")"

cli search --broadcast --bind 10.214.1.1
expect_eq "--broadcast --bind: the far link only" "0|Far,Farther" \
  "$(cat "$work/status")|$(cut -f1 "$work/out" | sort | paste -sd,)"

before=$(grep -c '^recv op=1 ' "$work/far.log")
cli search --sweep --bind 10.214.1.1
expect_eq "--sweep --bind: the far link's adapters" "0|Far,Farther" \
  "$(cat "$work/status")|$(cut -f1 "$work/out" | sort | paste -sd,)"
# The far side holds 10.214.1.2 and 10.214.1.20 of the swept /24.
expect_eq "--sweep reached the far side's two addresses three times each" 6 \
  "$(($(grep -c '^recv op=1 ' "$work/far.log") - before))"

cli search --sweep 10.214.1.0/24
expect_eq "--sweep of the far network leaves by the route to it" "0|Far,Farther|10.214.1.1" \
  "$(cat "$work/status")|$(cut -f1 "$work/out" | sort | paste -sd,)|$(cut -f6 "$work/out" | sort -u)"

cli search --bind 10.214.1.1 --sweep 10.214.1.0/30
expect_eq "--sweep of a /30 reaches the one far address in it" "0|Far,Farther" \
  "$(cat "$work/status")|$(cut -f1 "$work/out" | sort | paste -sd,)"

hold_port
before=$(grep -c '^recv op=1 ' "$work/far.log")
cli doctor --json
expect_eq "doctor with the port held: status 1" 1 "$(cat "$work/status")"
expect_true "doctor --json: the port cannot be bound, with the failed step" \
  grep -q '"port": {"canBind": false, "failure": "bind to port 13579 failed: ' "$work/out"
if [ "$MODE" = native ]; then
  expect_true "doctor --json: the program that holds it, in one short line" \
    grep -qF "\"UDP port 13579 is held by udp_port_holder (pid $holder, user root): close it, then run doctor again.\"" "$work/out"
else
  expect_true "doctor --json: a program holds it" \
    grep -qE '"UDP port 13579 (is held by .*: close it|cannot be bound: close the program that holds it), then run doctor again\."' "$work/out"
fi
expect_eq "and no search was sent" "$before" "$(grep -c '^recv op=1 ' "$work/far.log")"
release_port

finish_test
