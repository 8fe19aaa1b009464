#!/usr/bin/env bash
# tools/dunmere.lua on a capture of real exchanges: dunmere-cli against dunmere-sim on a virtual
# LAN, captured by tshark on the host side; every field of every packet kind decodes to the
# value that was sent.
# Usage: dissector_test.sh CLI SIM
MODE=native CLI=$1 SIM=$2
source "$(dirname "$0")/../integration/lan_fixture.sh"
dissector="$here/../../tools/dunmere.lua"
command -v tshark >/dev/null || { echo "needs tshark (scripts/setup installs it)"; exit 77; }

start_lan
start_sim --adapter "name=Studio Disk,ip=10.213.1.10,netmask=255.255.255.0,gateway=10.213.1.1,dhcp=1,id=02:11:22:33:44:55,password=amber7,shares=music:video,lease=10.213.1.60"

capture="$work/capture.pcapng"
"$vlan" exec "$lan" host tshark -i vlan0 -f "udp port 13579" -w "$capture" 2>"$work/tshark.log" &
tshark_pid=$!
for i in $(seq 100); do
  grep -q "^Capturing on" "$work/tshark.log" && break
  sleep 0.05
done

cli shares 10.213.1.10
cli static 10.213.1.10 --ip 10.213.1.50 --netmask 255.255.0.0 --gateway 10.213.0.1 --password amber7
cli dhcp 10.213.1.50 --password amber7
sleep 0.3
kill -INT "$tshark_pid"
wait "$tshark_pid"

# The unique values of the fields in the packets that the filter selects, tab-separated.
decoded() { # filter field...
  local filter=$1; shift
  local fields=()
  for field in "$@"; do fields+=(-e "$field"); done
  tshark -r "$capture" -X lua_script:"$dissector" -Y "$filter" -T fields -E occurrence=a "${fields[@]}" 2>/dev/null | LC_ALL=C sort -u
}

expect_eq "search requests: the client's address in the tag" "10.213.1.1" \
  "$(decoded 'dunmere.opcode == 1' dunmere.client_tag.host)"
expect_eq "search replies, before and after the static change" \
  "Search reply	10.213.1.1	02:11:22:33:44:55	10.213.1.10	1	255.255.255.0	10.213.1.1	11	Studio Disk
Search reply	10.213.1.1	02:11:22:33:44:55	10.213.1.50	0	255.255.0.0	10.213.0.1	11	Studio Disk" \
  "$(decoded 'dunmere.opcode == 2' dunmere.kind dunmere.client_tag.host dunmere.device_tag.identity \
       dunmere.device_tag.address dunmere.dhcp_flag dunmere.netmask dunmere.gateway \
       dunmere.name_length dunmere.name)"
expect_eq "share list request" "Share list request	3	10.213.1.10	0" \
  "$(decoded 'dunmere.opcode == 3 && dunmere.subcommand == 3' dunmere.kind dunmere.subcommand \
       dunmere.device_tag.address dunmere.data_length)"
expect_eq "share list reply: the names" "Share list reply	music:video	music,video" \
  "$(decoded 'dunmere.kind == "Share list reply"' dunmere.kind dunmere.share_text dunmere.share)"
expect_eq "login requests: user name, separator and password" \
  "Login request	4	13	admin	55aa	amber7
Login request	4	7	admin	55aa	" \
  "$(decoded 'dunmere.opcode == 3 && dunmere.subcommand == 4' dunmere.kind dunmere.subcommand \
       dunmere.data_length dunmere.user dunmere.separator dunmere.password)"
expect_eq "login replies: refused, then accepted" "Login reply	0
Login reply	1" "$(decoded 'dunmere.opcode == 4 && dunmere.login_result' dunmere.kind dunmere.login_result)"
expect_eq "static address request" \
  "Static address request	1	10.213.1.10	255.255.0.0	10.213.0.1	11	10.213.1.50" \
  "$(decoded 'dunmere.opcode == 5 && dunmere.subcommand == 1' dunmere.kind dunmere.subcommand \
       dunmere.device_tag.address dunmere.new_netmask dunmere.new_gateway dunmere.address_length \
       dunmere.new_address)"
expect_eq "DHCP request" "DHCP request	2	10.213.1.50	0" \
  "$(decoded 'dunmere.opcode == 5 && dunmere.subcommand == 2' dunmere.kind dunmere.subcommand \
       dunmere.device_tag.address dunmere.address_length)"
expect_eq "address replies: the new addresses" "Address reply	10.213.1.50
Address reply	10.213.1.60" "$(decoded 'dunmere.opcode == 6' dunmere.kind dunmere.device_tag.address)"
request_tags=$(decoded 'dunmere.opcode in {1,3,5}' dunmere.client_tag)
expect_eq "three runs, three client tags" 3 "$(wc -l <<<"$request_tags")"
expect_eq "replies echo the requests' client tags" \
  "$request_tags" "$(decoded 'dunmere.opcode in {2,4,6}' dunmere.client_tag)"
expect_eq "no packet malformed" "" "$(decoded '_ws.malformed || _ws.expert.severity >= warning' frame.number)"

finish_test
