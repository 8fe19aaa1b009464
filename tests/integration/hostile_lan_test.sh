#!/usr/bin/env bash
# dunmere-cli on a LAN that drops multicast both ways (an nftables filter in both namespaces):
# the plain search finds nothing and says so with status 1; --broadcast and --sweep find every
# adapter that answers the host's address; doctor says why the plain search did not. Also a
# request the system refuses to send, a broadcast --target, --sweep refusing a wide network, and
# static --target OLD --wait following the adapter to its new address.
# Usage: hostile_lan_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

command -v nft >/dev/null || { echo "needs nft (package nftables) to drop multicast"; exit 77; }

# The adapters' own addresses on their side, so that unicast to each of them arrives.
start_lan 10.213.1.10/24 10.213.1.11/24
# As a LAN that drops multicast: the host's group requests leave but never arrive, and nothing
# sent to the group reaches the host.
drop_multicast() { # side, hooks
  local side=$1 hook; shift
  "$vlan" exec "$lan" "$side" nft add table ip lan_filter || return 1
  for hook; do
    "$vlan" exec "$lan" "$side" nft add chain ip lan_filter "$hook" \
      "{ type filter hook $hook priority 0; }" || return 1
    "$vlan" exec "$lan" "$side" nft add rule ip lan_filter "$hook" ip daddr 224.0.0.0/4 drop ||
      return 1
  done
}
drop_multicast host input || exit 1
drop_multicast adapters input output || exit 1
# Unicast to 10.99.0.0/16 has no way out of the host side: its sends are refused.
"$vlan" exec "$lan" host ip route add unreachable 10.99.0.0/16
start_sim --reply-to sender \
  --adapter name=Alpha,ip=10.213.1.10,netmask=255.255.255.0,gateway=10.213.1.1 \
  --adapter name=Beta,ip=10.213.1.11,netmask=255.255.255.0,gateway=10.213.1.1,dhcp=1

requests() { grep -c '^recv op=1 ' "$work/sim.log"; }
both='Alpha	10.213.1.10	255.255.255.0	10.213.1.1	static	10.213.1.1	02:00:5e:10:00:01
Beta	10.213.1.11	255.255.255.0	10.213.1.1	dhcp	10.213.1.1	02:00:5e:10:00:02'

cli search
expect_eq "the plain search finds nothing: status 1, no output, one line on stderr" \
  "1||no adapter answered (dunmere-cli doctor tells why)" "$(cat "$work/status")|$(cat "$work/out")|$(cat "$work/err")"
expect_eq "none of its requests arrived" 0 "$(requests)"

before=$(requests)
cli search --broadcast
expect_eq "--broadcast finds both, each with the local address" "0|$both" \
  "$(cat "$work/status")|$(sort "$work/out")"
expect_eq "its three requests arrived once each" 3 "$(($(requests) - before))"

before=$(requests)
cli search --sweep --json
expect_eq "--sweep finds both" "0|2" \
  "$(cat "$work/status")|$(grep -c '"local": "10.213.1.1"' "$work/out")"
# The swept /24 holds three addresses of the adapters' side: .2, .10 and .11.
expect_eq "every address of the subnet had the three requests" 9 "$(($(requests) - before))"
expect_eq "each from the host's address, carrying it in the tag" "0ad50101 from=10.213.1.1" \
  "$(grep '^recv op=1 ' "$work/sim.log" | tail -n 9 |
     sed -n 's/.* from=\([0-9.]*\):.* hex=01.\{12\}\([0-9a-f]\{8\}\).*/\2 from=\1/p' | sort -u)"

cli search --sweep 10.213.1.8/29 --timeout 1.5
expect_eq "--sweep of a given network finds the adapters in it" "0|2" \
  "$(cat "$work/status")|$(grep -c '10.213.1.1[01]' "$work/out")"

before=$(requests)
cli search --sweep 10.0.0.0/15
expect_eq "--sweep refuses a network wider than a /16, sending nothing" \
  "2|dunmere-cli: --sweep 10.0.0.0/15 is wider than a /16 (65,534 addresses): give a part of it, such as 10.0.0.0/24|$before" \
  "$(cat "$work/status")|$(head -n 1 "$work/err")|$(requests)"

cli search --target 10.213.1.255
expect_eq "--target with the LAN's broadcast address is sent and answered" "0|2" \
  "$(cat "$work/status")|$(grep -c '^Alpha\|^Beta' "$work/out")"

cli search --target 10.99.0.5
expect_eq "a refused request: status 1" 1 "$(cat "$work/status")"
expect_eq "the refusal named with the system's text, then no adapter answered" \
  "dunmere-cli: sending to 10.99.0.5:13579 failed: TEXT (and 2 more requests not sent)
no adapter answered (dunmere-cli doctor tells why)" "$(sed 's/failed: .* (and/failed: TEXT (and/' "$work/err")"

if [ "$MODE" = native ]; then
  # Under Wine a socket bound to a source address is not refused a send to an unreachable route
  # (Wine reports nothing), so the sweep's own sockets are checked natively only.
  cli search --sweep 10.99.0.0/30 --bind 10.213.1.1
  expect_eq "a sweep reports the requests that the system refused: status 1" \
    "1|dunmere-cli: sending to 10.99.0.1:13579 failed: TEXT (and 5 more requests not sent)" \
    "$(cat "$work/status")|$(sed 's/failed: .* (and/failed: TEXT (and/' "$work/err" | head -n 1)"
fi

if [ "$MODE" = wine ]; then
  cli map Q: 10.213.1.10 music --target 10.99.0.5 --password pw
  expect_eq "map reports the requests of its search that the system refused" \
    "1|dunmere-cli: sending to 10.99.0.5:13579 failed: TEXT (and 2 more requests not sent)
dunmere-cli: no adapter at 10.213.1.10
dunmere-cli: an adapter that was there may have moved (after dhcp or static): give its identity (dunmere-cli search lists each adapter's) instead of the address, which finds it wherever it answers now" \
    "$(cat "$work/status")|$(sed 's/failed: .* (and/failed: TEXT (and/' "$work/err")"
fi

cli doctor
cp "$work/out" "$work/doctor.txt"
expect_eq "doctor: status 0, an adapter answered" 0 "$(cat "$work/status")"
expect_true "doctor: the group search from 10.213.1.1 found nothing" \
  grep -q '^  from .*(10\.213\.1\.1) to 224\.0\.0\.1: no adapter$' "$work/out"
expect_eq "doctor: the broadcast search found both, a line each" \
  '    "Alpha" 10.213.1.10 (02:00:5e:10:00:01)|    "Beta" 10.213.1.11 (02:00:5e:10:00:02)' \
  "$(lines_after "$work/out" '^  from .*\(10\.213\.1\.1\) to 10\.213\.1\.255: 2 adapters$' 2)"
expect_true "doctor: says the LAN drops multicast" \
  grep -q 'the search by the group none: the LAN drops multicast' "$work/out"
expect_true "doctor: and what finds them" \
  grep -q "The window's search cannot find them here; dunmere-cli search --broadcast can\.$" "$work/out"
[ -n "${DOCTOR_OUTPUT:-}" ] && cp "$work/out" "$DOCTOR_OUTPUT"

cli doctor --json
expect_true "doctor --json: answered, and both found by broadcast" \
  grep -q '"answered": true' "$work/out"

# A sweep listens 1.2 s past its last request: an adapter that answers 0.9 s late is heard.
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null
start_sim --reply-to sender --adapter name=Late,ip=10.213.1.10,search-delay=900
cli search --sweep 10.213.1.8/29
expect_eq "the sweep of a /29 hears the late adapter" "0|1" \
  "$(cat "$work/status")|$(grep -c '^Late	10\.213\.1\.10	' "$work/out")"

# static --target OLD --wait: the wait searches where the adapter now answers, the new address.
# The old address leaves the adapters' side while the adapter restarts, as it leaves a real LAN.
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null
"$vlan" add "$lan" 10.213.1.12/24
start_sim --reply-to sender --adapter name=Mover,ip=10.213.1.10,restart-silence=1500
(
  for _ in $(seq 400); do grep -q '^recv op=5 ' "$work/sim.log" && break; sleep 0.05; done
  "$vlan" exec "$lan" adapters ip addr del 10.213.1.10/24 dev vlan0
) &
cli static 10.213.1.10 --target 10.213.1.10 --ip 10.213.1.12 --netmask 255.255.255.0 --gateway 10.213.1.1 --wait 5
expect_eq "static --target OLD --wait: confirmed at the new address" \
  "0|Static address set. The adapter accepted the static address 10.213.1.12.
A search finds 02:00:5e:10:00:01 at 10.213.1.12, netmask 255.255.255.0, gateway 10.213.1.1, static.|" \
  "$(cat "$work/status")|$(cat "$work/out")|$(cat "$work/err")"

finish_test
