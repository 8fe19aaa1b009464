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
expect_true "doctor names the adapter escaped" grep -q 'evil@SSL@443\\x5cDavWWWRoot 10\.213\.1\.23' "$work/out"

if [ "$MODE" = wine ]; then
  before=$(searches)
  cli map Q: 10.213.1.23 music --password secret
  expect_eq "map refuses a name that is no NetBIOS name, before any mapping" \
    "1|dunmere-cli: not mapped: the adapter's name is no NetBIOS name (1 to 15 bytes, none of . \\ / : * ? \" < > | @ or a control byte): \\\\evil@SSL@443\\x5cDavWWWRoot\\music (--by-address maps \\\\10.213.1.23\\music instead)" \
    "$(cat "$work/status")|$(cat "$work/err")"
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
cli search --timeout "$listen"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
lines=$(wc -l <"$work/out")
expect_eq "the flooded search: status 0, the cap named on stderr" \
  "0|dunmere-cli: more than 4096 adapters answered: only the first 4096 are listed (a host that answers with ever new addresses poses as adapters)" \
  "$(cat "$work/status")|$(grep -v '^dunmere-cli: sending' "$work/err")"
expect_eq "it lists exactly the cap" 4096 "$lines"
# The listening time, with generous room for a start under Wine.
expect_true "it ends within its listening time and a few seconds (${elapsed_ms} ms)" \
  test "$elapsed_ms" -lt $((listen * 1000 + 10000))
cli doctor --timeout "$listen"
expect_true "doctor under the flood: the cap in its diagnosis" \
  grep -q 'more than 4096 adapters answered' "$work/out"
expect_true "doctor's text: advice for ten adapters outside the subnet, then a count" \
  test "$(grep -c 'lies outside the subnet' "$work/out")" -eq 10 -a \
  "$(grep -c 'more outside the subnet of the interface that heard them' "$work/out")" -eq 1
stop_peer

# A peer that only counts: whatever is refused from here on must not reach it.
start_peer
for network in 224.0.0.0/30 127.0.0.0/30 240.0.0.0/24; do
  cli search --sweep "$network"
  expect_true "--sweep $network is refused with status 2: $(cat "$work/err")" \
    grep -q "^dunmere-cli: --sweep $network lies in .*: a sweep sends only to unicast host addresses$" "$work/err"
  expect_eq "status of --sweep $network" 2 "$(cat "$work/status")"
done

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
