#!/usr/bin/env bash
# tools/dunmere.lua on a hostile capture made here: the replies of a host posing as an adapter
# (terminal escapes and controls in names, addresses that are not addresses, a flood), datagrams
# cut short and 300 random ones. The dissector never fails, marks what it cannot read as
# malformed and shows every text from the wire escaped.
# Usage: hostile_capture_test.sh
source "$(dirname "$0")/../integration/lan_fixture.sh"
dir=$(cd "$(dirname "$0")" && pwd)
dissector="$dir/../../tools/dunmere.lua"
for tool in tshark text2pcap; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs tshark)"; exit 77; }
done

LC_ALL=C awk -v labels="$work/labels" -f "$dir/hostile_datagrams.awk" >"$work/dump"
text2pcap -u 13579,13579 -4 10.77.1.99,10.77.1.1 "$work/dump" "$work/hostile.pcapng" \
  >"$work/text2pcap.log" 2>&1 || { cat "$work/text2pcap.log"; exit 1; }
decode() { tshark -r "$work/hostile.pcapng" -X lua_script:"$dissector" "$@" 2>>"$work/tshark.err"; }
decode -V >"$work/decoded"

expect_eq "no Lua error" 0 "$(cat "$work/decoded" "$work/tshark.err" | grep -c 'Lua Error')"
expect_eq "every datagram decoded" "$(grep -c "^Frame [0-9]*:" "$work/decoded")" \
  "$(grep -c '^Dunmere adapter protocol$' "$work/decoded")"

# The tree lines of the hand-built datagram with that label, without their indentation.
lines_of() {
  local frame
  frame=$(awk -v label="$1" '$1 == label { print $2 }' "$work/labels")
  awk -v frame="$frame" '/^Frame [0-9]+:/ { shown = $2 + 0 == frame } shown' "$work/decoded" |
    sed 's/^ *//'
}

while IFS='|' read -r label line; do
  expect_true "$label: $line" grep -qxF "$line" <(lines_of "$label")
done <<'EOF'
osc52|Adapter name: \x1b]52;c;cm0gLXJmIH4K\x07Disk
title|Adapter name: \x1b]0;Adapter\x07Disk
csi|Adapter name: \x1b[2J\x1b[1;31mRed\x1b[0m
forged_line|Adapter name: Real\x0910.77.1.99\x09255.255.255.0\x0910.77.1.1\x09static\x0aForged
overwrite|Adapter name: Disk\x0d\x08\x08Owned\x7f
path|Adapter name: \x5c\x5csrv\x5cshare/x@y:z
high_bytes|Adapter name: Disk\x80\xc3\xa9\xff
not_addresses|Netmask: \xff\x01\x80abc (not an address)
not_addresses|Gateway: 10.0.0.1\x1b[K (not an address)
unterminated|Netmask: \x1b]52;c;AAAAAAAA\x07 (not an address)
unterminated|[Expert Info (Error/Malformed): No zero byte ends it within its field]
static_hostile|New netmask: \x1b]0;x\x07 (not an address)
static_hostile|New address: \x1b[2J\x0a (not an address)
login_hostile|User name: adm\x1b[8min
login_hostile|Password: pw\x1b]52;c;\x07
shares_hostile|Share names: music\x1b[31m:vid\x5ceo:\x0d\x0a
shares_hostile|Share: vid\x5ceo
search_cut|[Expert Info (Error/Malformed): Netmask cut off: needs bytes 24 to 39, the datagram has 30]
name_cut|[Expert Info (Error/Malformed): Name cut off: 11 bytes counted, 5 follow]
static_60|[Expert Info (Error/Malformed): New address cut off: 11 bytes counted, 0 follow]
tag_cut|[Expert Info (Error/Malformed): Device tag cut off: needs bytes 11 to 20, the datagram has 15]
login_no_separator|[Expert Info (Error/Malformed): Separator (55 AA) missing after the user name]
EOF

expect_eq "the flood: each reply decoded with its own adapter address" 40 \
  "$(decode -Y 'dunmere.name == "Flood"' -T fields -e dunmere.device_tag.address | sort -u | wc -l)"

# Controls: every byte below 0x20 but the newline, and DEL.
controls() { LC_ALL=C tr -dc '\000-\011\013-\037\177' | wc -c; }
expect_eq "the tree holds no control byte" 0 "$(controls <"$work/decoded")"
expect_eq "nor do the texts' field values" 0 "$(decode -T fields -E separator=, -e dunmere.name \
  -e dunmere.netmask -e dunmere.gateway -e dunmere.user -e dunmere.password \
  -e dunmere.share_text -e dunmere.new_netmask -e dunmere.new_gateway -e dunmere.new_address \
  -e dunmere.dhcp_flag | controls)"

finish_test
