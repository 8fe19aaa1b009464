#!/usr/bin/env bash
# dunmere-cli on a hostile LAN: floods of other opcodes and of replies with other client tags
# during a search and during each command, an adapter that vanishes mid-command, late replies
# met by the next exchange, two instances on one host, and a host name that does not resolve.
# Each case says what the LAN sent ("case"), then what the program did ("ok"/"FAIL");
# scripts/fuzz --report puts these lines into docs/reliability.md.
# Usage: faults_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

# Longest regular waits: search 2.4 s and short command 2.2 s deadlines; generous slack for
# the programs' start (Wine's above all) on a loaded machine.
readonly search_deadline_ms=2400 command_deadline_ms=2200
if [ "$MODE" = wine ]; then slack_ms=8000; else slack_ms=3000; fi
sim_pid=

say_case() { printf 'case %s\n' "$*"; }

# A fresh simulator for each case, its log emptied.
restart_sim() {
  stop_sim
  rm -f "$work/sim.log"
  start_sim "$@"
}

# cli, timed: milliseconds in $elapsed_ms.
timed_cli() {
  local start
  start=$(date +%s%N)
  cli "$@"
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
}

result() { echo "$(cat "$work/status")|$(cat "$work/out")$(cat "$work/err")"; }
sent_count() { grep -c "^send op=$1 " "$work/sim.log"; }
within() { test "$elapsed_ms" -le "$1"; }

start_lan
start_wine

say_case "a search meets a flood of opcode-9 datagrams and of search replies with another" \
  "client tag, each 700 ms long before every search reply of two adapters; a calm adapter answers at once"
restart_sim \
  --adapter name=Calm,ip=10.213.1.10 \
  --adapter name=Flooder,ip=10.213.1.11,search-flood=700,flood-opcode=9 \
  --adapter name=Noise,ip=10.213.1.12,wrong-tag=1,search-flood=700,flood-opcode=2
timed_cli search
expect_eq "lists the calm adapter first, and says nothing" \
  "0|Calm	10.213.1.10	255.255.255.0	10.213.1.1	static	10.213.1.1	02:00:5e:10:00:01|" \
  "$(cat "$work/status")|$(head -n 1 "$work/out")|$(cat "$work/err")"
# The flooder's own reply comes after its 700 ms of datagrams, within the search's 1.2 s; a
# search reads what came in its time, which under Wine's emulated loader may stop short of it.
flooder="Flooder	10.213.1.11	255.255.255.0	10.213.1.1	static	10.213.1.1	02:00:5e:10:00:02"
if [ "$MODE" = native ]; then
  expect_eq "then the flooder, whose reply came within the search's time" \
    "$flooder" "$(sed 1d "$work/out")"
else
  expect_eq "then at most the flooder: nothing of the floods" \
    "" "$(sed 1d "$work/out" | grep -vxF "$flooder")"
fi
expect_true "the floods were sent ($(sent_count 9) of opcode 9)" test "$(sent_count 9)" -ge 300
expect_true "ends within the search's deadline (${elapsed_ms} ms)" \
  within $((search_deadline_ms + slack_ms))

say_case "every command meets 700 ms of opcode-9 datagrams before its reply (share list," \
  "logins with the empty and the right password, DHCP, static address)"
restart_sim --adapter \
  "name=Target,ip=10.213.1.10,password=pw,shares=music:video,lease=10.213.1.20,flood=700,flood-opcode=9"
cli shares 10.213.1.10
expect_eq "share list taken after the flood" "0|music
video" "$(result)"
cli dhcp 10.213.1.10 --password pw --json
expect_eq "refused login, then the accepted one and DHCP, each after its flood" \
  '0|{"message": "DHCP client enabled.", "ip": "10.213.1.20"}' "$(result)"
cli static 10.213.1.20 --ip 10.213.1.30 --netmask 255.255.255.0 --gateway 10.213.1.1 --password pw
expect_eq "static address taken after the flood" \
  "0|Static address set. The adapter accepted the static address 10.213.1.30." "$(result)"

say_case "a share-list request meets opcode-9 datagrams for 5 s before its reply"
restart_sim --adapter name=Target,ip=10.213.1.10,shares=music,flood=5000,flood-opcode=9
timed_cli shares 10.213.1.10
expect_eq "no share list: the flood outlasts the exchange" \
  "1|dunmere-cli: no share list from 10.213.1.10" "$(result)"
expect_true "ends by the deadlines of the search and the command (${elapsed_ms} ms)" \
  within $((search_deadline_ms + command_deadline_ms + slack_ms))

# The impostor has the target's address and identity, so it answers the target's commands, with
# a flood of share-list replies (opcode 4) that carry another client tag and the share "evil".
impostor=id=02:00:00:00:00:01,ip=10.213.1.10,shares=evil,wrong-tag=1,flood=2000,flood-opcode=4
while read -r target_delay impostor_delay expected what; do
  say_case "a share-list request meets 2 s of share-list replies with another client tag," \
    "starting after ${impostor_delay} ms; the right reply comes after ${target_delay} ms"
  restart_sim \
    --adapter "name=Target,id=02:00:00:00:00:01,ip=10.213.1.10,shares=music,command-delay=$target_delay" \
    --adapter "name=Impostor,$impostor,command-delay=$impostor_delay"
  timed_cli shares 10.213.1.10
  expect_eq "$what" "${expected//_/ }" "$(result)"
  expect_true "ends within the command's poll limit (${elapsed_ms} ms)" \
    within $((search_deadline_ms + command_deadline_ms + slack_ms))
done <<'CASES'
0 100 0|music the right reply, ahead of the flood, is taken
300 0 1|dunmere-cli:_no_share_list_from_10.213.1.10 behind the flood, counted polls run out; no foreign reply taken
CASES

say_case "the adapter vanishes (simulator killed) after a share-list request reached it, before" \
  "its reply (800 ms late)"
restart_sim --adapter name=Target,ip=10.213.1.10,shares=music,command-delay=800
start=$(date +%s%N)
cli shares 10.213.1.10 &
cli_pid=$!
for _ in $(seq 100); do grep -q '^recv op=3 ' "$work/sim.log" && break; sleep 0.05; done
stop_sim
wait "$cli_pid"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
expect_eq "no share list, a clean failure" "1|dunmere-cli: no share list from 10.213.1.10" "$(result)"
expect_true "ends within the command's poll limit (${elapsed_ms} ms)" \
  within $((search_deadline_ms + command_deadline_ms + slack_ms))

say_case "search replies of a second adapter arrive 1.4 s late, during the share-list exchange," \
  "whose own reply comes 400 ms late"
restart_sim --adapter name=Target,ip=10.213.1.10,shares=music,command-delay=400 \
  --adapter name=Late,ip=10.213.1.11,search-delay=1400
cli shares 10.213.1.10
expect_eq "the late search replies are dropped and the share list taken" "0|music" "$(result)"

say_case "an adapter accepts 'admin' with the empty password, 1.6 s late: past the login's" \
  "listening, where its acceptance would have met a second login (password 'wrong')"
restart_sim --adapter name=Slow,ip=10.213.1.10,lease=10.213.1.20,login-required=0,command-delay=1600
cli dhcp 10.213.1.10 --password wrong
expect_eq "an unanswered login ends the command, which takes no late answer as another's" \
  '1|dunmere-cli: no answer to the login from "Slow" at 10.213.1.10' "$(result)"
expect_eq "one login went out, without the password, and no DHCP request" "1|0" \
  "$(grep -c '^recv op=3 ' "$work/sim.log")|$(grep -c '^recv op=5 ' "$work/sim.log")"

say_case "two dunmere-cli on one host ask two adapters for their shares at once (replies 300 ms late)"
restart_sim --adapter name=A,ip=10.213.1.10,shares=alpha,command-delay=300 \
  --adapter name=B,ip=10.213.1.11,shares=beta,command-delay=300
cli_as one shares 10.213.1.10 &
first=$!
cli_as two shares 10.213.1.11 &
wait "$first" $!
expect_eq "each takes only its own replies" "0|alpha 0|beta" \
  "$(cat "$work/onestatus")|$(cat "$work/oneout") $(cat "$work/twostatus")|$(cat "$work/twoout")"
expect_eq "two client tags" 2 \
  "$(sed -n 's/^recv op=1 .*hex=01\(.\{20\}\).*/\1/p' "$work/sim.log" | sort -u | wc -l)"

hosts=/etc/netns/$lan-host/hosts
while read -r what entry; do
  say_case "the host's name ${what//_/ } (hosts file of the LAN's host side; no name server)"
  printf '127.0.0.1 localhost\n%s\n' "${entry//_/ }" >"$hosts"
  printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"/etc/netns/$lan-host/resolv.conf"
  restart_sim --adapter name=Calm,ip=10.213.1.10
  cli search
  expect_eq "the adapter is found" "0|Calm" "$(result | cut -f1)"
  expect_eq "the client tag ends in the interface's address 10.213.1.1" "0ad50101" \
    "$(sed -n 's/^recv op=1 .*hex=01.\{12\}\(.\{8\}\).*/\1/p' "$work/sim.log" | sort -u)"
done <<CASES
does_not_resolve #
resolves_to_loopback 127.0.1.1_$(hostname)
CASES

finish_test
