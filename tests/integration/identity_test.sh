#!/usr/bin/env bash
# Adapters by identity against simulated adapters on a virtual LAN: every listing shows the
# identity; a command finds its adapter by identity after a static change moved it; two adapters
# of other identities at one address are named by search, doctor and a command on that address.
# Usage: identity_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

start_lan
start_wine
start_sim --adapter "name=Mover,ip=10.213.1.10,shares=music" \
  --adapter "name=Twin,ip=10.213.1.20,id=02:00:5e:10:00:aa" \
  --adapter "name=Clash,ip=10.213.1.20,id=0A:0B:0C:0D:0E:0F"

clash='2 adapters answer at 10.213.1.20 (02:00:5e:10:00:aa, 0a:0b:0c:0d:0e:0f): a search lists only the first to answer, and commands reach only the one listed. Give each adapter an address of its own.'

cli search
expect_eq "search: the identity in the seventh column, one adapter per address" \
  "0|Mover	10.213.1.10	255.255.255.0	10.213.1.1	static	10.213.1.1	02:00:5e:10:00:01
Twin	10.213.1.20	255.255.255.0	10.213.1.1	static	10.213.1.1	02:00:5e:10:00:aa" \
  "$(cat "$work/status")|$(cat "$work/out")"
expect_eq "search: the adapter that shares the address is named on stderr" \
  "dunmere-cli: warning: $clash" "$(cat "$work/err")"

cli doctor --json
expect_true "doctor --json: the identity of each adapter found" \
  grep -q '"name": "Mover", "ip": "10.213.1.10", .*"id": "02:00:5e:10:00:01"}' "$work/out"
expect_true "doctor --json: the shared address with both identities" \
  grep -q '"sharedAddresses": \[{"ip": "10.213.1.20", "ids": \["02:00:5e:10:00:aa", "0a:0b:0c:0d:0e:0f"\]}\]' "$work/out"
cli doctor
expect_eq "doctor: the identities in the searches' lines" \
  '    "Mover" 10.213.1.10 (02:00:5e:10:00:01)|    "Twin" 10.213.1.20 (02:00:5e:10:00:aa)' \
  "$(lines_after "$work/out" ': 2 adapters$' 2)"
expect_true "doctor: the shared address in the diagnosis" grep -qF -- "  - $clash" "$work/out"

cli shares 10.213.1.20
expect_eq "a command on the shared address warns that it reaches the listed adapter only" \
  "0|dunmere-cli: warning: $clash" "$(cat "$work/status")|$(cat "$work/err")"

cli static 02:00:5e:10:00:01 --ip 10.213.2.40 --netmask 255.255.255.0 --gateway 10.213.2.1
expect_eq "static by identity" \
  "0|Static address set. The adapter accepted the static address 10.213.2.40." "$(cat "$work/status")|$(cat "$work/out")"

cli shares 02:00:5E:10:00:01 --json
expect_eq "by identity the moved adapter is found at its new address" \
  '0|["music"]' "$(cat "$work/status")|$(cat "$work/out")"
expect_true "its share-list request carried the new address in its DeviceTag" \
  grep -q "^recv op=3 .* hex=03.\{20\}02005e1000010ad5022803" "$work/sim.log"

cli search --json
expect_true "search --json: the same identity at the new address" \
  grep -q '"name": "Mover", "ip": "10.213.2.40", .*"id": "02:00:5e:10:00:01"}' "$work/out"

cli dhcp 02:00:5e:10:00:99
expect_eq "an identity that nobody answers with" \
  "1|dunmere-cli: no adapter with identity 02:00:5e:10:00:99 answered" "$(cat "$work/status")|$(cat "$work/err")"

cli shares 0a:0b:0c:0d:0e:0f
expect_eq "an identity at an address where another answered too: refused" \
  "1|dunmere-cli: the identity 0a:0b:0c:0d:0e:0f answers at 10.213.1.20 (where 02:00:5e:10:00:aa answered too): another host answers in its name or at its address, so nothing was sent to either. Find the host that poses as the adapter, or give each adapter an address of its own, then name the adapter by its address" \
  "$(cat "$work/status")|$(cat "$work/err")"

finish_test
