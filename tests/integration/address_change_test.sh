#!/usr/bin/env bash
# dunmere-cli static and dhcp on a virtual LAN: --wait confirming a change through an adapter's
# restart, timing out, and catching an adapter that answers with other settings; each static
# that would break the LAN refused with status 2, and --force past the refusals it lifts.
# Usage: address_change_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

start_lan
start_wine
# Mover restarts for 3 s after a change, Sleeper for a minute; Stuck acknowledges an address
# command but keeps its address; Twin has Restarter's identity (warned of) and answers at
# 10.213.1.40 with other settings while Restarter restarts.
start_sim \
  --adapter name=Mover,ip=10.213.1.10,restart-silence=3000 \
  --adapter name=Sleeper,ip=10.213.1.11,lease=10.213.1.21,restart-silence=60000 \
  --adapter name=Stuck,ip=10.213.1.12,old-address=1 \
  --adapter name=Restarter,ip=10.213.1.13,id=02:00:5e:10:00:aa,restart-silence=30000 \
  --adapter name=Twin,ip=10.213.1.40,netmask=255.255.0.0,gateway=10.213.0.1,id=02:00:5e:10:00:aa \
  --adapter name=Keeper,ip=10.213.1.14 \
  --adapter name=Neighbour,ip=10.213.1.15

# Status, then the output and the error stream, a line end between them when both have lines.
result() {
  local out err
  out=$(cat "$work/out") err=$(cat "$work/err")
  printf '%s|%s%s%s' "$(cat "$work/status")" "$out" "${out:+${err:+$'\n'}}" "$err"
}
received() { grep -c '^recv ' "$work/sim.log"; }

cli static 10.213.1.10 --ip 10.213.1.30 --netmask 255.255.255.0 --gateway 10.213.1.1 --wait 20
expect_eq "--wait confirms the static change once the adapter has restarted" \
  "0|Static address set. The adapter accepted the static address 10.213.1.30.
A search finds 02:00:5e:10:00:01 at 10.213.1.30, netmask 255.255.255.0, gateway 10.213.1.1, static." \
  "$(result)"
expect_true "the adapter was silent to a search of the wait before it answered" \
  grep -q '^note Mover: restarting after its address change, request not answered ' "$work/sim.log"

cli dhcp 10.213.1.11 --wait 2 --json
expect_eq "--wait times out: one JSON object, status 1" \
  '1|{"error": "dunmere-cli: the adapter 02:00:5e:10:00:02 accepted the change but answered no search within 2 s (it may still be restarting, or be out of reach)", "status": 1, "kind": "network"}
dunmere-cli: the adapter 02:00:5e:10:00:02 accepted the change but answered no search within 2 s (it may still be restarting, or be out of reach)' \
  "$(result)"

cli dhcp 10.213.1.12 --wait 5
expect_eq "--wait catches an adapter that acknowledged DHCP but stays static" \
  "1|DHCP client enabled. The adapter reported 10.213.1.12 as its address from DHCP.
A search finds 02:00:5e:10:00:03 at 10.213.1.12, netmask 255.255.255.0, gateway 10.213.1.1, static.
dunmere-cli: the adapter answers with other settings than asked: static, not a DHCP client" \
  "$(result)"

cli static 10.213.1.13 --ip 10.213.1.40 --netmask 255.255.255.0 --gateway 10.213.1.1 --wait 10
expect_eq "--wait catches the identity answering with another netmask and gateway" \
  "1|Static address set. The adapter accepted the static address 10.213.1.40.
A search finds 02:00:5e:10:00:aa at 10.213.1.40, netmask 255.255.0.0, gateway 10.213.0.1, static.
dunmere-cli: warning: the identity 02:00:5e:10:00:aa answers at 2 addresses (10.213.1.13, 10.213.1.40): two adapters with one configuration, or a host posing as an adapter. Name the one meant by its address.
dunmere-cli: the adapter answers with other settings than asked: netmask 255.255.0.0, not 255.255.255.0; gateway 10.213.0.1, not 10.213.1.1" \
  "$(result)"

force_hint=" (--force sets it all the same)"
while IFS='|' read -r ip netmask gateway refusal; do
  before=$(received)
  cli static 10.213.1.14 --ip "$ip" --netmask "$netmask" --gateway "$gateway"
  expect_eq "static --ip $ip --netmask $netmask --gateway $gateway refused" \
    "2|dunmere-cli: $refusal" "$(result)"
  expect_eq "  nothing sent for it" "$before" "$(received)"
done <<LIST
10.213.1.0|255.255.255.0|10.213.1.1|address 10.213.1.0 is the network address of 10.213.1.0/24, no host's
10.213.1.255|255.255.255.0|10.213.1.1|address 10.213.1.255 is the broadcast address of 10.213.1.0/24, no host's
10.213.1.50|0.0.0.0|10.213.1.1|netmask 0.0.0.0 is no subnet's: every address would be on the adapter's own link
10.213.1.50|255.255.0.255|10.213.1.1|netmask 255.255.0.255 is not contiguous: its ones must all come before its zeros
10.213.1.50|255.255.255.0|10.213.1.50|gateway 10.213.1.50 is the new address itself: the adapter would reach no other network$force_hint
10.213.1.1|255.255.255.0|10.213.1.254|address 10.213.1.1 is this host's$force_hint
LIST

logins=$(grep -c '^recv op=3 ' "$work/sim.log")
cli static 10.213.1.14 --ip 10.213.1.15 --netmask 255.255.255.0 --gateway 10.213.1.1
expect_eq "static onto the address of another adapter refused after its search, with the way" \
  "2|dunmere-cli: address 10.213.1.15 is taken: the adapter 02:00:5e:10:00:07 answers at it$force_hint
dunmere-cli: to give 10.213.1.15 to 02:00:5e:10:00:06, move 02:00:5e:10:00:07 first: dunmere-cli static 02:00:5e:10:00:07 --ip <a free address> --netmask 255.255.255.0 --gateway 10.213.1.1, then dunmere-cli static 02:00:5e:10:00:06 --ip 10.213.1.15 --netmask 255.255.255.0 --gateway 10.213.1.1" \
  "$(result)"
expect_eq "  no login sent for it" "$logins" "$(grep -c '^recv op=3 ' "$work/sim.log")"
# The way, followed (10.213.1.16 free), then undone the same way: each step by an identity works.
while read -r id ip; do
  cli static "$id" --ip "$ip" --netmask 255.255.255.0 --gateway 10.213.1.1 --wait 10
  expect_eq "static $id --ip $ip as the refusal says: status 0" 0 "$(cat "$work/status")"
done <<STEPS
02:00:5e:10:00:07 10.213.1.16
02:00:5e:10:00:06 10.213.1.15
02:00:5e:10:00:06 10.213.1.14
02:00:5e:10:00:07 10.213.1.15
STEPS

cli static 10.213.1.14 --ip 10.213.1.1 --netmask 255.255.255.0 --gateway 10.213.1.254 --force --wait 10 --json
expect_eq "--force gives the adapter this host's address; --wait confirms it: status 0" \
  0 "$(cat "$work/status")"
expect_true "  one JSON object with the change and what the adapter answered" \
  grep -qx '{"message": "Static address set.", "ip": "10.213.1.1", "answered": {"name": "Keeper".*"ip": "10.213.1.1".*"netmask": "255.255.255.0".*"gateway": "10.213.1.254".*"dhcp": false.*}}' "$work/out"

cli static 10.213.1.1 --ip 10.213.1.15 --netmask 255.255.255.0 --gateway 10.213.1.1 --force
expect_eq "--force moves it onto the other adapter's address, and says how to reach both" \
  "0|Static address set. The adapter accepted the static address 10.213.1.15.
dunmere-cli: warning: address 10.213.1.15 is taken: the adapter 02:00:5e:10:00:07 answers at it. Afterwards both answer at 10.213.1.15: a command by that address reaches only the first to answer, and one by either identity refuses. To part them, take 02:00:5e:10:00:06 off the LAN, run dunmere-cli static 02:00:5e:10:00:07 --ip <a free address> --netmask 255.255.255.0 --gateway 10.213.1.1, and put it back" \
  "$(result)"
cli shares 02:00:5e:10:00:07
expect_eq "  and so a command by either identity refuses" 1 "$(cat "$work/status")"

finish_test
