#!/usr/bin/env bash
# The shipped exes are small: each, stripped as the release zip has it, within its limit.
# Usage: exe_size_test.sh STRIP EXE LIMIT_BYTES [EXE LIMIT_BYTES]...
set -uo pipefail
strip=$1; shift
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
failures=0
while [ $# -ge 2 ]; do
  exe=$1 limit=$2; shift 2
  name=$(basename "$exe")
  if ! "$strip" -o "$stripped" "$exe"; then
    echo "FAIL $name: $strip could not strip it"
    failures=$((failures + 1))
    continue
  fi
  size=$(stat -c %s "$stripped")
  if [ "$size" -gt "$limit" ]; then
    echo "FAIL $name: $size bytes stripped, over its limit of $limit"
    failures=$((failures + 1))
  else
    echo "ok   $name: $size bytes stripped, within $limit"
  fi
done
[ "$failures" -eq 0 ]
