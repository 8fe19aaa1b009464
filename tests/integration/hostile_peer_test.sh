#!/usr/bin/env bash
# dunmere-cli against a host that poses as adapters (hostile_peer): names with terminal escapes,
# forged lines, '\' and '@'; netmask and gateway fields that hold no address; a flood of replies
# from ever new addresses. Text output shows every such byte escaped, one adapter a line; map
# refuses a name that would lead elsewhere; the list stops at its cap within the listening time.
# Also what the CLI refuses before it sends anything: sweeps into loopback and multicast,
# password files that are no regular file or too long, and addresses with leading zeros.
# Usage: hostile_peer_test.sh native|wine CLI SIM HOLDER PEER
MODE=$1 CLI=$2 SIM=$3 PEER=$5
source "$(dirname "$0")/lan_fixture.sh"

start_lan
start_wine

# The peer's replies: address, netmask field, gateway field, name, DHCP flag.
tab=$'\t'
cat >"$work/replies" <<REPLIES
10.213.1.20${tab}255.255.255.0${tab}10.213.1.1${tab}Real\x0910.77.1.99\x09255.255.255.0\x0910.77.1.1\x09static\x0aForged${tab}0
10.213.1.21${tab}255.255.255.0${tab}10.213.1.1${tab}\x1b]52;c;aGVsbG8=\x07\x1b]0;owned\x07${tab}0
10.213.1.22${tab}\x1b[2J\x1b[31m${tab}10.213.1.010${tab}Over\x0dwrite\x08\x7f${tab}1
10.213.1.23${tab}255.255.255.0${tab}10.213.1.1${tab}evil@SSL@443\x5cDavWWWRoot${tab}0
10.213.1.24${tab}255.255.255.0${tab}10.213.1.1${tab}C1\x9b31m-utf8\xc2\x9b31m${tab}0
REPLIES
start_peer() { # peer options
  "$vlan" exec "$lan" adapters "$PEER" 13579 "$@" >"$work/peer.log" 2>&1 &
  peer=$!
  for _ in $(seq 100); do grep -q '^ready' "$work/peer.log" && return 0; sleep 0.05; done
  echo "hostile_peer did not start"; exit 1
}
stop_peer() { kill "$peer"; wait "$peer" 2>/dev/null; }
searches() { grep -c '^search' "$work/peer.log"; }

start_peer --replies "$work/replies"
cli search --timeout 1
expect_eq "search: status 0, one escaped line per reply, no field forged" \
  '0|C1\x9b31m-utf8\xc2\x9b31m	10.213.1.24	255.255.255.0	10.213.1.1	static	10.213.1.1	02:ba:d0:00:00:01
Over\x0dwrite\x08\x7f	10.213.1.22	(not an address)	(not an address)	dhcp	10.213.1.1	02:ba:d0:00:00:01
Real\x0910.77.1.99\x09255.255.255.0\x0910.77.1.1\x09static\x0aForged	10.213.1.20	255.255.255.0	10.213.1.1	static	10.213.1.1	02:ba:d0:00:00:01
\x1b]52;c;aGVsbG8=\x07\x1b]0;owned\x07	10.213.1.21	255.255.255.0	10.213.1.1	static	10.213.1.1	02:ba:d0:00:00:01
evil@SSL@443\x5cDavWWWRoot	10.213.1.23	255.255.255.0	10.213.1.1	static	10.213.1.1	02:ba:d0:00:00:01' \
  "$(cat "$work/status")|$(LC_ALL=C sort "$work/out")"
expect_eq "no byte of the output is a control but TAB and LF" 0 \
  "$(LC_ALL=C tr -d '\t\n' <"$work/out" | LC_ALL=C tr -d '\040-\176' | wc -c)"

cli search --timeout 1 --json
expect_true "--json keeps the names as they came, escaped as JSON" \
  grep -q '"name": "Real\\u000910.77.1.99\\u0009255.255.255.0\\u000910.77.1.1\\u0009static\\u000aForged"' "$work/out"

cli doctor
expect_eq "doctor's text holds no control byte either" 0 \
  "$(LC_ALL=C tr -d '\n' <"$work/out" | LC_ALL=C tr -d '\040-\176' | wc -c)"
expect_true "doctor names the adapter escaped" grep -q '"evil@SSL@443\\x5cDavWWWRoot" 10\.213\.1\.23' "$work/out"

if [ "$MODE" = wine ]; then
  before=$(searches)
  cli map Q: 10.213.1.23 music --password secret
  expect_eq "map refuses a name that is no NetBIOS name, before any mapping" \
    "1|dunmere-cli: not mapped: the adapter's name is no NetBIOS name (1 to 15 bytes, none of . \\ / : * ? \" < > | @ or a control byte): \\\\evil@SSL@443\\x5cDavWWWRoot\\music (--by-address maps \\\\10.213.1.23\\music instead)" \
    "$(cat "$work/status")|$(grep -v '^dunmere-cli: warning: ' "$work/err")"
  expect_true "and warns that its identity answers at several addresses" \
    grep -q '^dunmere-cli: warning: the identity .* answers at 5 addresses' "$work/err"
  expect_true "it searched for the adapter" test "$(searches)" -gt "$before"
  cli drives --json
  expect_eq "nothing was mapped" "[]" "$(cat "$work/out")"
fi
stop_peer

# A flood of replies from ever new addresses: the list stops at its cap, the search ends on time.
start_peer --flood
# Under Wine's emulated loader the CLI reads some 1,300 replies a second: it listens longer there
# to reach the cap.
listen=3
[ "$MODE" = wine ] && listen=8
started=$(date +%s%N)
cli search --timeout "$listen" --json
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
expect_eq "the flooded search: status 0, the cap named on stderr, the flood's one identity" \
  "0|dunmere-cli: more than 4096 adapters answered: only the first 4096 are listed (a host that answers with ever new addresses poses as adapters)
dunmere-cli: warning: the identity 02:ba:d0:00:00:01 answers at 16 addresses and more (10.0.0.1, 10.0.0.2, 10.0.0.3, 10.0.0.4, 10.0.0.5, 10.0.0.6, 10.0.0.7, 10.0.0.8, 10.0.0.9, 10.0.0.10, 10.0.0.11, 10.0.0.12, 10.0.0.13, 10.0.0.14, 10.0.0.15, 10.0.0.16): two adapters with one configuration, or a host posing as an adapter. Name the one meant by its address." \
  "$(cat "$work/status")|$(grep -v '^dunmere-cli: sending' "$work/err")"
expect_eq "its JSON lists exactly the cap, and says that the list is cut" \
  "4096|false|more than 4096 adapters answered" \
  "$(jq -r '"\(.adapters | length)|\(.complete)|\(.message)"' "$work/out" | cut -d: -f1)"
# The listening time, with generous room for a start under Wine.
expect_true "it ends within its listening time and a few seconds (${elapsed_ms} ms)" \
  test "$elapsed_ms" -lt $((listen * 1000 + 10000))
cli doctor --timeout "$listen"
expect_true "doctor under the flood: the cap in its diagnosis" \
  grep -q 'more than 4096 adapters answered' "$work/out"
expect_true "doctor's text: one identity at all those addresses warned of, none advised" \
  test "$(grep -c 'the identity 02:ba:d0:00:00:01 answers at 16 addresses and more' "$work/out")" -eq 1 -a \
  "$(grep -c '^  - Outside the subnet' "$work/out")" -eq 0
stop_peer
# The same flood with an identity for each address: every one is an adapter of its own.
start_peer --flood --new-identities
cli doctor --timeout "$listen"
expect_true "doctor's text: the adapters outside the subnet told once, ten a line, then a count" \
  test "$(grep -c '^  - Outside the subnet' "$work/out")" -eq 1 -a \
  "$(grep -A12 '^  - Outside the subnet' "$work/out" | grep -cE '^    "[^"]*" at [0-9.]+$')" -eq 10 -a \
  "$(grep -A12 '^  - Outside the subnet' "$work/out" | grep -cE '^    and [0-9]+ more \(doctor --json lists them all\)$')" -eq 1
stop_peer

# A host that copies the identity of a real adapter (dunmere-sim, slower to answer) and answers
# first in its name. Both accept the login (answers that agree); the host accepts every address
# command, answering it at the address asked for, while Real ignores it and stays where it is.
start_sim --adapter name=Real,ip=10.213.1.10,old-address=1,search-delay=300,command-delay=300
real_id=02:00:5e:10:00:01
printf '10.213.1.50\t255.255.255.0\t10.213.1.1\tReal\t0\t%s\n' "$real_id" >"$work/moved"
start_peer --replies "$work/moved" --accept-commands 10.213.1.50
moved_err="dunmere-cli: the change is not confirmed: the identity $real_id answered one search at 2 addresses (10.213.1.50, 10.213.1.10), so another host answers in its name"
cli static 10.213.1.10 --ip 10.213.1.50 --netmask 255.255.255.0 --gateway 10.213.1.1 --wait 3
expect_eq "static --wait: the identity at the new address and still at the old one is no success" \
  "1|$moved_err" "$(cat "$work/status")|$(tail -n 1 "$work/err")"
expect_true "  and the search before the change warned of the identity at two addresses" \
  grep -q "^dunmere-cli: warning: the identity $real_id answers at 2 addresses (10.213.1.50, 10.213.1.10)" "$work/err"
cli dhcp 10.213.1.10 --wait 3
expect_eq "dhcp --wait: the same" "1|$moved_err" "$(cat "$work/status")|$(tail -n 1 "$work/err")"
stop_peer

# A host that answers every login at once as refused, in the adapter's name: a refusal that is
# not the one answer asks for no other password, and nothing more is sent.
start_peer --refuse-logins
logins() { grep -c '^login' "$work/peer.log"; }
forged="dunmere-cli: the answers to the login to \"Real\" at 10.213.1.10 disagree (refused at 10.213.1.10 ($real_id); accepted at 10.213.1.10 ($real_id)): a host on the LAN may be forging them, so nothing more is sent"
cli dhcp 10.213.1.10 --password typed
expect_eq "a forged refusal beside the adapter's acceptance: stopped, one login sent" \
  "1|$forged|1" "$(cat "$work/status")|$(head -n 1 "$work/err")|$(logins)"
if [ "$MODE" = native ]; then
  # At a terminal, where a refusal would have the password asked for again.
  printf 'typed\ntyped\ntyped\n' | "$vlan" exec "$lan" host script -qec "$CLI dhcp 10.213.1.10" /dev/null >"$work/tty" 2>&1
  echo $? >"$work/status"
  sed -i 's/\r$//' "$work/tty"
  expect_eq "at a terminal: no password asked for, none sent" \
    "1|$forged|0|2" \
    "$(cat "$work/status")|$(grep -m 1 '^dunmere-cli: the answers' "$work/tty")|$(grep -c 'Administrator password' "$work/tty")|$(logins)"
fi
stop_peer
stop_sim
start_sim --adapter name=Real,ip=10.213.1.10,password=secret,command-delay=300
start_peer --refuse-logins
cli dhcp 10.213.1.10 --password secret
expect_eq "the adapter's refusal and a forged one: no second login" \
  "1|1" "$(cat "$work/status")|$(logins)"
expect_true "  and the answers are named" \
  grep -q "^dunmere-cli: the answers to the login to \"Real\" at 10.213.1.10 disagree (refused at 10.213.1.10 ($real_id); refused at 10.213.1.10 ($real_id)): a host on the LAN may be forging them" "$work/err"
stop_peer
stop_sim
start_sim --adapter name=Real,ip=10.213.1.10,search-delay=300,command-delay=300

# The same host answering at the adapter's own address: what search lists is its claim, and the
# warning says that the identity there said otherwise.
printf '10.213.1.10\t255.255.255.0\t10.213.1.1\tForged\t0\t%s\n' "$real_id" >"$work/copied"
start_peer --replies "$work/copied"
changed_warning="dunmere-cli: warning: $real_id at 10.213.1.10 answered with other settings in turn: name \"Forged\", then \"Real\". Another host may answer in its name: what a search lists, and what a command reaches, is the first to answer."
cli search
expect_eq "search: the first claim listed, the other reply warned of" \
  "0|Forged	10.213.1.10	255.255.255.0	10.213.1.1	static	10.213.1.1	$real_id
$changed_warning" "$(cat "$work/status")|$(cat "$work/out")
$(cat "$work/err")"
cli shares 10.213.1.10
expect_eq "shares on that address: the same warning" "$changed_warning" "$(cat "$work/err")"
stop_peer

# The same host answering first at the adapter's address with an identity of its own, and with
# the adapter's identity at an address of its own, where it accepts every login: a command given
# the identity (or the name) refuses, and neither the host nor the adapter gets a request.
decoy_id=02:ba:d0:00:00:0d
printf '10.213.1.10\t255.255.255.0\t10.213.1.1\tDecoy\t0\t%s\n203.0.113.7\t255.255.255.0\t203.0.113.1\tReal\t0\t%s\n' \
  "$decoy_id" "$real_id" >"$work/impostor"
start_peer --replies "$work/impostor" --accept-commands 203.0.113.7
printf 'secret\n' >"$work/password"
chmod 600 "$work/password"
logins=$(grep -c '^recv op=3 ' "$work/sim.log")
refusal="dunmere-cli: the identity $real_id answers at 203.0.113.7, 10.213.1.10 (where $decoy_id answered too): another host answers in its name or at its address, so nothing was sent to either. Find the host that poses as the adapter, or give each adapter an address of its own, then name the adapter by its address"
commands=("shares $real_id" "dhcp $real_id --password-file $work/password" "shares Real"
          "shares ${real_id//:/-}")
[ "$MODE" = wine ] && commands+=("map X: $real_id Backup --by-address --password-file $work/password")
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086 # the words of the command
  cli $command
  expect_eq "$command refuses: status 1, what answered where" \
    "1|$refusal" "$(cat "$work/status")|$(cat "$work/err")"
done
expect_eq "  no login, share list or command reached the host or the adapter" "0|$logins" \
  "$(grep -c '^request' "$work/peer.log")|$(grep -c '^recv op=3 ' "$work/sim.log")"
cli shares "$real_id" --json
expect_eq "--json: the error object names what answered where" \
  "{\"error\": \"${refusal//\"/\\\"}\", \"status\": 1, \"kind\": \"refused\", \"answers\": [{\"ip\": \"203.0.113.7\", \"ids\": [\"$real_id\"]}, {\"ip\": \"10.213.1.10\", \"ids\": [\"$decoy_id\", \"$real_id\"]}]}" \
  "$(cat "$work/out")"
cli search --json
expect_eq "search --json marks both adapters of the conflict" \
  "Decoy|[\"$decoy_id\",\"$real_id\"]|[\"10.213.1.10\"]
Real|[\"$real_id\"]|[\"203.0.113.7\",\"10.213.1.10\"]" \
  "$(jq -r 'sort_by(.name)[] | "\(.name)|\(.conflict.ids | tojson)|\(.conflict.ips | tojson)"' "$work/out")"
stop_peer
stop_sim

# Replies from addresses that no host has: no adapter, whatever a command does with them.
printf '127.0.0.1\t255.0.0.0\t127.0.0.1\tLoop\t0\t02:ba:d0:00:00:7f\n0.0.0.9\t255.0.0.0\t0.0.0.1\tZero\t0\t02:ba:d0:00:00:7f\n224.0.0.9\t255.0.0.0\t224.0.0.1\tGroup\t0\t02:ba:d0:00:00:7f\n10.213.1.60\t255.255.255.0\t10.213.1.1\tLender\t0\t02:ba:d0:00:00:60\n' >"$work/nowhere"
start_peer --replies "$work/nowhere" --accept-commands 127.0.0.1
cli search --timeout 1
expect_eq "search lists none of them" "0|Lender" "$(cat "$work/status")|$(cut -f 1 "$work/out")"
cli open 02:ba:d0:00:00:7f
expect_eq "open by the identity that answers only there: no adapter, no page" \
  "1|dunmere-cli: no adapter with identity 02:ba:d0:00:00:7f answered" \
  "$(cat "$work/status")|$(cat "$work/err")"
cli dhcp 10.213.1.60
expect_eq "a DHCP reply naming 127.0.0.1 is a failure" \
  "1|dunmere-cli: the DHCP reply names 127.0.0.1, which lies in 127.0.0.0/8 (loopback): no adapter has such an address, so the change is not confirmed (another host may have answered)" \
  "$(cat "$work/status")|$(cat "$work/err")"
stop_peer

# watch under bursts of 6,000 replies that wait in the socket between searches: the real
# adapters are never gone, each search writes at most 100 lines of adapters and one line of the
# rest, and every line is JSON.
start_sim --adapter name=Alpha,ip=10.213.1.10 --adapter name=Beta,ip=10.213.1.11
start_peer --burst 6000
cli_as watch watch --interval 2 --json &
watch_job=$!
if [ "$MODE" = wine ]; then sleep 40; else sleep 11; fi
for pid in $(ip netns pids "$lan-host"); do
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'dunmere-cli.* watch' && kill -s INT "$pid"
done
wait "$watch_job"
stop_peer
stop_sim
searches=$(sed -n 's/.*"event": "end", "searches": \([0-9]*\)}$/\1/p' "$work/watchout")
expect_true "watch under the flood: status 0, ended with its last line after 3 searches or more" \
  test "$(cat "$work/watchstatus")" = 0 -a "${searches:-0}" -ge 3
expect_eq "both real adapters appeared, neither is gone" "2|0" \
  "$(grep -c '"event": "appeared", "adapter": {"name": "\(Alpha\|Beta\)"' "$work/watchout")|$(grep -c '"event": "gone"' "$work/watchout")"
expect_true "at most 100 adapter lines and one more-line a search ($(wc -c <"$work/watchout") bytes)" \
  test "$(grep -c '"event": "\(appeared\|changed\|gone\)"' "$work/watchout")" -le $((searches * 100)) -a \
  "$(grep -c '"event": "more"' "$work/watchout")" -le "$searches"
expect_true "every line is one JSON object" jq -e . "$work/watchout" >/dev/null

# A peer that only counts: whatever is refused from here on must not reach it.
start_peer
for network in 224.0.0.0/30 127.0.0.0/30 240.0.0.0/24; do
  cli search --sweep "$network"
  expect_true "--sweep $network is refused with status 2: $(cat "$work/err")" \
    grep -q "^dunmere-cli: --sweep $network lies in .*: a sweep sends only to unicast host addresses$" "$work/err"
  expect_eq "status of --sweep $network" 2 "$(cat "$work/status")"
done

cli dhcp 10.213.1.20 --target 127.0.0.1
expect_eq "--target in 127.0.0.0/8 is refused" \
  "2|dunmere-cli: --target 127.0.0.1 lies in 127.0.0.0/8 (loopback): requests go to an adapter's address or a subnet's broadcast address" \
  "$(cat "$work/status")|$(head -n 1 "$work/err")"

cli open 010.010.010.010
expect_eq "an address with leading zeros is refused, not opened as another host" \
  "2|dunmere-cli: '010.010.010.010' is not an IPv4 address: leading zeros are not allowed" \
  "$(cat "$work/status")|$(head -n 1 "$work/err")"

head -c 1000000 /dev/zero | tr '\0' 'x' >"$work/long-password"
cli dhcp 10.213.1.20 --password-file "$work/long-password"
expect_eq "a password file whose first line is longer than a password is refused" \
  "2|dunmere-cli: the first line of '$work/long-password' is longer than a password (16 characters)" \
  "$(cat "$work/status")|$(head -n 1 "$work/err")"
if [ "$MODE" = native ]; then
  mkfifo "$work/fifo"
  for file in /dev/zero "$work/fifo"; do
    started=$(date +%s)
    cli dhcp 10.213.1.20 --password-file "$file"
    expect_eq "$file is refused at once as a password file" \
      "2|dunmere-cli: cannot read the password file '$file': it is no regular file" \
      "$(cat "$work/status")|$(head -n 1 "$work/err")"
    expect_true "without waiting for a writer" test $(($(date +%s) - started)) -lt 5
  done
  # What another user can plant for root (a link to a file only root reads, a file of their
  # own) and a kernel file that passes for a regular one: refused, never sent as a password.
  printf 'root-only\n' >"$work/secret"
  chmod 600 "$work/secret"
  ln -s "$work/secret" "$work/planted"
  printf 's3cret\n' >"$work/theirs"
  chmod 600 "$work/theirs"
  chown nobody "$work/theirs"
  while IFS='|' read -r file reason; do
    cli dhcp 10.213.1.20 --password-file "$file"
    expect_eq "$file is refused as a password file" \
      "2|dunmere-cli: cannot read the password file '$file': $reason" \
      "$(cat "$work/status")|$(head -n 1 "$work/err")"
  done <<EOF_CASES
$work/planted|it is a symbolic link, which is not followed: give the file it points to
$work/theirs|it belongs to another user (user ID $(id -u nobody)), who could change it or plant it: only your own files and root's are read
/proc/self/comm|it is a file of the kernel (/proc or /sys), no password
EOF_CASES
fi
expect_eq "nothing refused above reached the LAN" 0 "$(searches)"
if [ "$MODE" = native ]; then
  printf 's3cret\n' >"$work/shared-password"
  chmod 644 "$work/shared-password"
  cli dhcp 10.213.1.99 --password-file "$work/shared-password"
  expect_eq "a password file that others can read is taken, with a warning" \
    "dunmere-cli: warning: other users of this machine can read the password file '$work/shared-password' (chmod 600 keeps it to its owner)" \
    "$(head -n 1 "$work/err")"
fi
stop_peer

finish_test
