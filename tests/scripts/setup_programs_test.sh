#!/usr/bin/env bash
# scripts/setup names each program that the builds and tests call and that the machine lacks,
# with its package, and is content when every one is there.
set -uo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup"
failures=0
expect_eq() { # what, expected, actual
  if [ "$2" = "$3" ]; then echo "ok   $1"; else
    echo "FAIL $1"; printf -- '--- expected\n%s\n--- actual\n%s\n' "$2" "$3"; failures=$((failures + 1))
  fi
}
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT

# Every program that this machine has, by its name in a folder of its own, but those hidden.
offer_all_but() { # programs to hide...
  rm -f "$bin"/*
  local program
  for program in $(sed -n '/^programs=(/,/^)/p' "$setup" | grep -o '[^ (]*:[^ )]*' | cut -d: -f1); do
    case " $* " in *" $program "*) continue ;; esac
    [[ $program == /* ]] || ln -s "$(command -v "$program")" "$bin/$program"
  done
  ln -sf "$(command -v bash)" "$bin/bash"
}

offer_all_but
expect_eq "nothing is missing: status 0, nothing said" "|0" \
  "$(PATH=$bin "$bin/bash" "$setup" --programs 2>&1; echo "|$?")"
offer_all_but jq tshark
expect_eq "each missing program is named with its package: status 1" \
  "setup: programs that the builds and tests call are missing: tshark (package tshark) jq (package jq)
|1" \
  "$(PATH=$bin "$bin/bash" "$setup" --programs 2>&1; echo "|$?")"
exit $((failures > 0))
