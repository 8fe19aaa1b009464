#!/usr/bin/env bash
# dunmere-cli's drive jobs and --password-file on a virtual LAN. Natively: map, unmap and drives
# say that they need Windows and send nothing; open hands http://ADDR to the desktop's opener (a
# stand-in here, so that no browser starts). Under Wine: map finds the adapter by a search and
# maps by its name with the real drive calls, which Wine answers with a failure that carries the
# system's error code; drives and unmap use the real calls too. Both: --password-file logs in
# with the file's first line, and an unreadable file is refused before anything is sent.
# Usage: drive_jobs_test.sh native|wine CLI SIM
MODE=$1 CLI=$2 SIM=$3
source "$(dirname "$0")/lan_fixture.sh"

start_lan 10.213.2.30/24
start_sim \
  --adapter "name=Studio,ip=10.213.1.10,shares=music" \
  --adapter "name=Locked,ip=10.213.1.11,password=s3cret,lease=10.213.1.21,shares=backup"

requests() { grep -c '^recv ' "$work/sim.log"; }

printf 's3cret\r\nnot this line\n' >"$work/password"
cli dhcp 10.213.1.11 --password-file "$work/password"
expect_eq "DHCP after a login with the file's first line" \
  "0|DHCP client enabled. The adapter reported 10.213.1.21 as its address from DHCP." \
  "$(cat "$work/status")|$(cat "$work/out")"
expect_true "the login carried the password without its line end" \
  grep -q "recv op=3 len=41 .*$(printf 'admin' | od -An -tx1 | tr -d ' \n')55aa$(printf 's3cret' | od -An -tx1 | tr -d ' \n') t=" "$work/sim.log"

before=$(requests)
cli dhcp 10.213.1.21 --password-file "$work/missing"
expect_eq "an unreadable password file is refused" \
  "2|dunmere-cli: cannot read the password file '$work/missing': No such file or directory" \
  "$(cat "$work/status")|$(head -1 "$work/err")"
expect_eq "nothing sent for an unreadable password file" "$before" "$(requests)"

if [ "$MODE" = native ]; then
  for job in "map Q: 10.213.1.10 music" "unmap Q:" "drives --json"; do
    cli $job
    json=
    [ "$job" = "drives --json" ] &&
      json='{"error": "dunmere-cli: drives needs Windows", "status": 2, "kind": "usage"}'
    expect_eq "$job needs Windows" "2|dunmere-cli: ${job%% *} needs Windows|$json" \
      "$(cat "$work/status")|$(cat "$work/err")|$(cat "$work/out")"
  done
  expect_eq "the drive jobs sent nothing" "$before" "$(requests)"

  # open sends nothing on the LAN, so it runs outside the namespaces.
  mkdir -p "$work/opener" "$work/no-opener"
  printf '#!/bin/sh\necho "$@" >"%s"\n' "$work/opened" >"$work/opener/xdg-open"
  chmod +x "$work/opener/xdg-open"
  PATH="$work/opener" "$CLI" open 10.213.1.10 >"$work/out" 2>"$work/err"
  expect_eq "open hands the page to xdg-open" \
    "0|http://10.213.1.10 opened.|http://10.213.1.10" \
    "$?|$(cat "$work/out")|$(cat "$work/opened")"
  PATH="$work/no-opener" "$CLI" open 10.213.1.10 >"$work/out" 2>"$work/err"
  expect_eq "open without an opener says so" \
    "1|dunmere-cli: cannot open http://10.213.1.10: cannot start xdg-open: No such file or directory" \
    "$?|$(cat "$work/err")"
else
  # A letter that Wine's prefix leaves free; the mapping goes to \\Studio\music, which no
  # network provider of Wine's serves, so that nothing is mapped and nothing leaves.
  cli map Q: 10.213.1.10 music --password pw
  # The window's text, the path it tried and the code, the reason after them; then what to do.
  expect_true "map fails with the path and the system's error code ($(cat "$work/err"))" \
    grep -qxE 'dunmere-cli: Failed to map drive\. Q: to \\\\[A-Za-z]+\\music \(system error [1-9][0-9]*\): .+' "$work/err"
  expect_eq "and a line of what to do" 2 "$(wc -l <"$work/err")"
  expect_eq "map exit status" "1" "$(cat "$work/status")"
  expect_true "map searched for the adapter" test "$(requests)" -gt "$before"

  before=$(requests)
  cli map C: 10.213.1.10 music
  expect_eq "map refuses the system letter" \
    "2|dunmere-cli: C: is not a letter for a network drive (A: to C: and local disks are not)" \
    "$(cat "$work/status")|$(cat "$work/err")"
  cli map Q: 10.213.1.99 music
  expect_eq "map of an address without an adapter" \
    "1|dunmere-cli: no adapter at 10.213.1.99
dunmere-cli: an adapter that was there may have moved (after dhcp or static): give its identity (dunmere-cli search lists each adapter's) instead of the address, which finds it wherever it answers now" "$(cat "$work/status")|$(cat "$work/err")"

  cli drives --json
  expect_eq "drives: the real table holds no mapping" "0|[]" "$(cat "$work/status")|$(cat "$work/out")"
  cli unmap Q:
  expect_true "unmap of a free letter fails with the system's error code and why ($(cat "$work/err"))" \
    grep -qxE 'dunmere-cli: Unable to disconnect this drive\. \(system error [1-9][0-9]*\): .+' "$work/err"
  expect_eq "unmap exit status, and a line of what to do" "1|2" \
    "$(cat "$work/status")|$(wc -l <"$work/err")"
  cli unmap C:
  expect_eq "unmap refuses the system letter" \
    "2|dunmere-cli: C: is not a letter for a network drive (A: to C: and local disks are not)" \
    "$(cat "$work/status")|$(cat "$work/err")"
fi

finish_test
