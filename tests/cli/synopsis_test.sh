#!/usr/bin/env bash
# The synopsis of dunmere-cli is the one of its --help, which the manual page is made from: the
# README's list of commands must say the same, line for line.
# Usage: synopsis_test.sh CLI README
CLI=$1 README=$2
help=$("$CLI" --help | sed -n '1,/^$/p' | sed -e 's/^Usage: //' -e 's/^  or:  //' -e '/^$/d')
# The first code block after the README's heading line of the command line.
readme=$(awk '/^The command line on the same LAN/ { found = 1 }
              found && /^```$/ { if (inside) exit; inside = 1; next }
              inside' "$README")
if [ "$help" != "$readme" ]; then
  printf 'FAIL the README synopsis differs from --help\n'
  diff <(echo "$help") <(echo "$readme")
  exit 1
fi
echo "ok   the README synopsis is --help's ($(wc -l <<<"$help") lines)"
