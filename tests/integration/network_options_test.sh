#!/usr/bin/env bash
# dunmere-cli's network options on a host with two links: 40 adapters on the first (more than
# one window search reads), one on a second link that the group route does not reach.
# Every search finds all 40, by the group or by broadcast; --bind reaches the second link and
# carries its address in the tag; --all-interfaces finds both links' adapters, each labelled;
# --target reaches an adapter by unicast that the group request misses.
# Usage: network_options_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

start_lan
"$vlan" far "$lan" || exit 1
near=()
for i in $(seq 40); do near+=(--adapter "name=Near$i,ip=10.213.1.$((100 + i))"); done
start_sim "${near[@]}"
# An identity of its own: the near simulator's first adapter has the first one, and an identity
# at two addresses is a conflict that search --json marks.
start_sim_on far "$work/far.log" --reply-to sender \
  --adapter name=Far,ip=10.214.1.20,shares=data:logs,id=02:00:5e:10:01:01

far_requests() { grep -c '^recv op=1 ' "$work/far.log"; }
near_requests() { grep -c '^recv op=1 ' "$work/sim.log"; }

cli search
expect_eq "without options: all 40, more than the window's 32 polls read, and nothing said" \
  "0|40|" "$(cat "$work/status")|$(grep -c '^Near' "$work/out")|$(cat "$work/err")"
expect_eq "without options the second link hears nothing" 0 "$(far_requests)"

cli search --broadcast --bind 10.213.1.1
expect_eq "--broadcast lists all 40 too" "0|40" "$(cat "$work/status")|$(grep -c '^Near' "$work/out")"

cli search --timeout 1
expect_eq "--timeout 1 lists all 40" "0|40" "$(cat "$work/status")|$(grep -c '^Near' "$work/out")"

before=$(near_requests)
cli search --bind 10.214.1.1
expect_eq "--bind 10.214.1.1 finds the far adapter only" \
  "0|Far	10.214.1.20	255.255.255.0	10.214.1.1	static	10.214.1.1	02:00:5e:10:01:01" "$(cat "$work/status")|$(cat "$work/out")"
expect_eq "its requests left by the second link" "3|$before" "$(far_requests)|$(near_requests)"
expect_eq "and carried 10.214.1.1 in the client tag, from that address" \
  "0ad60101 from=10.214.1.1" \
  "$(grep '^recv op=1 ' "$work/far.log" | sed -n 's/.* from=\([0-9.]*\):.* hex=01.\{12\}\([0-9a-f]\{8\}\).*/\2 from=\1/p' | sort -u)"

cli search --bind 10.213.1.1 --timeout 1
expect_eq "--bind 10.213.1.1 hears the group replies of the first link" \
  "0|40|0" "$(cat "$work/status")|$(grep -c '^Near' "$work/out")|$(grep -c '^Far' "$work/out")"

cli search --all-interfaces --json
expect_eq "--all-interfaces: both links, each adapter with the local address that found it" \
  "0|40|1" \
  "$(cat "$work/status")|$(grep -c '"name": "Near[0-9]*".*"local": "10.213.1.1", "id": "02:00:5e:10:00:[0-9a-f]*"}' "$work/out")|$(grep -c '"name": "Far".*"local": "10.214.1.1", "id": "02:00:5e:10:01:01"}' "$work/out")"

before=$(near_requests)
cli search --target 10.214.1.2
expect_eq "--target reaches the far adapter by unicast" \
  "0|Far" "$(cat "$work/status")|$(cut -f1 "$work/out")"
expect_eq "and sends nothing to the group" "$before" "$(near_requests)"

cli shares 10.214.1.20 --bind 10.214.1.1
expect_eq "commands take the options too" "0|data
logs" "$(cat "$work/status")|$(cat "$work/out")"

finish_test
