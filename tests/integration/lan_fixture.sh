# Sourced by the integration tests: a virtual LAN of the test's own with dunmere-sim on its
# adapters' side, and dunmere-cli run on its host side natively or under Wine.
#
#   lan_fixture.sh is sourced with: MODE (native|wine) CLI (path) SIM (path) set.

set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vlan="$here/../../scripts/vlan"
lan="it$$"
work=$(mktemp -d)
failures=0

finish() {
  "$vlan" down "$lan" >/dev/null 2>&1
  rm -rf "$work"
}
trap finish EXIT

# Skips (exit 77) when namespaces cannot be made here; otherwise brings the LAN up.
start_lan() {
  "$vlan" up "$lan" "$@" || exit $?
}

# Under Wine, starts the LAN's prefix untimed: its first program boots Wine's services, seconds
# (tens of seconds with Wine's 32-bit loader emulated) that no timing of the program may count.
start_wine() {
  if [ "$MODE" = wine ]; then cli --help; fi
}

# Starts dunmere-sim with the given options on the adapters' side and waits for it to listen;
# its pid is in $sim_pid.
start_sim() {
  start_sim_on adapters "$work/sim.log" "$@"
}

# The same on a given side (adapters or far), logging to the given file.
start_sim_on() {
  local side=$1 log=$2; shift 2
  "$vlan" exec "$lan" "$side" "$SIM" --log "$log" --hex "$@" &
  sim_pid=$!
  local i
  for i in $(seq 100); do
    grep -q '^ready' "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "dunmere-sim did not start:"; cat "$log" 2>/dev/null
  exit 1
}

# Stops the simulator that start_sim or start_sim_on started last.
stop_sim() {
  if [ -n "${sim_pid:-}" ]; then kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; fi
  sim_pid=
}

# Another program holds UDP port 13579 on the host side (udp_port_holder, $HOLDER, with the
# options given) until release_port; the holder's pid is in $holder.
hold_port() {
  "$vlan" exec "$lan" host "$HOLDER" 13579 "$@" >"$work/holder.log" 2>&1 &
  holder=$!
  local i
  for i in $(seq 100); do
    grep -q '^ready' "$work/holder.log" && return 0
    sleep 0.05
  done
}

release_port() {
  kill "$holder"
  wait "$holder" 2>/dev/null
}

# dunmere-cli on the host side; stdout, stderr and status land in $work/out, err, status.
cli() { cli_as "" "$@"; }

# The same into $work/NAMEout, NAMEerr and NAMEstatus, so that several can run at once.
cli_as() {
  local name=$1; shift
  if [ "$MODE" = wine ]; then
    VLAN_WINE_TEMPLATE=${VLAN_WINE_TEMPLATE:-${WINEPREFIX:-}} "$vlan" wine "$lan" "$CLI" "$@" >"$work/${name}out" 2>"$work/${name}err" </dev/null
  else
    "$vlan" exec "$lan" host "$CLI" "$@" >"$work/${name}out" 2>"$work/${name}err" </dev/null
  fi
  echo $? >"$work/${name}status"
  # Wine writes CR LF line ends.
  sed -i 's/\r$//' "$work/${name}out" "$work/${name}err"
}

expect_eq() { # what, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  else
    printf 'ok   %s\n' "$1"
  fi
}

expect_true() { # what, then a command
  local what=$1; shift
  if "$@"; then printf 'ok   %s\n' "$what"; else printf 'FAIL %s\n' "$what"; failures=$((failures + 1)); fi
}

finish_test() {
  if [ "$failures" -ne 0 ]; then
    echo "--- simulator log"; cat "$work/sim.log"
    exit 1
  fi
  exit 0
}

# The N lines after the first line of the file that matches, joined by '|' (a list that doctor
# gives a line an item).
lines_after() { # file, extended regular expression, N
  grep -m1 -A"$3" -E "$2" "$1" | tail -n +2 | paste -sd'|'
}

# Waits up to $patience seconds (set by the test) for a line of the file to match; says what the
# file holds when none does.
wait_for_line() { # file, extended regular expression
  local i
  for i in $(seq $((patience * 10))); do
    grep -qE "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no line matched '$2' in $patience s; the file holds:"; cat "$1"
  return 1
}
