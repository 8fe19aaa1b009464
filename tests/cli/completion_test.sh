#!/usr/bin/env bash
# The bash completion of dunmere-cli: the words it offers for each command and option, as bash
# asks for them (COMP_WORDS, COMP_CWORD), and every option of --help among them.
# Usage: completion_test.sh COMPLETION CLI
COMPLETION=$1 CLI=$2
failures=0
source "$COMPLETION"

words_for() { # the command line up to the word being completed
  COMP_WORDS=(dunmere-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  # As bash calls it: the program, the word completed and the one before.
  _dunmere_cli "$CLI" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  # One word a line, a newline inside a word shown as \n.
  printf '%s\0' "${COMPREPLY[@]}" | LC_ALL=C sort -z | sed -z 's/\n/\\n/g' | tr '\0' '\n' |
    paste -sd"${JOIN:- }"
}
expect() { # what, expected, command line...
  local what=$1 expected=$2; shift 2
  local got
  got=$(words_for "$@")
  if [ "$got" = "$expected" ]; then
    echo "ok   $what"
  else
    printf 'FAIL %s\n  expected: %s\n  got:      %s\n' "$what" "$expected" "$got"
    failures=$((failures + 1))
  fi
}

expect "the commands" "--help --version dhcp doctor drives map open search shares static unmap watch" ""
expect "commands by their start" "search shares static" s
expect "search's options" \
  "--all-interfaces --bind --broadcast --json --sweep --target --timeout" search --
expect "static's options" \
  "--bind --force --gateway --ip --json --netmask --password --password-file --target --timeout --wait" \
  static 10.0.0.2 --
expect "map's options" "--bind --by-address --json --password --password-file --target --timeout --user" \
  map Q: 10.0.0.2 music --
expect "watch's options" "--bind --broadcast --interval --json --sweep --target --timeout" watch --
expect "unmap takes --json only" "--json" unmap Q: --
expect "an option given is not offered again" "--bind --broadcast --interval --sweep --timeout" \
  watch --json --target 10.0.0.255 --
expect "nothing offered for an address" "" search --bind ""
dir=$(mktemp -d)
touch "$dir/pw.txt"
expect "a password file is completed as a file" "$dir/pw.txt" dhcp 10.0.0.2 --password-file "$dir/p"
# Bash gives the '=' of --password-file=FILE as a word of its own.
expect "and after '=' as well" "$dir/pw.txt" dhcp 10.0.0.2 --password-file = "$dir/p"
# Names as they are in the current folder: one word each, a '*' no pattern (joined by '|' here,
# so that a name with a space shows as one).
touch "$dir/pass word" "$dir/pass*" "$dir/*" "$dir/other"
cd "$dir" || exit 1
JOIN='|' expect "file names with a space or a '*' are offered whole and as they are" \
  "pass word|pass*" dhcp 10.0.0.2 --password-file pass
JOIN='|' expect "every name of the current folder, each once" \
  "*|other|pass word|pass*|pw.txt" dhcp 10.0.0.2 --password-file ""
JOIN='|' expect "a '*' typed is no pattern either" "*" dhcp 10.0.0.2 --password-file '*'
JOIN='|' expect "a bare '=' after the option: every name" \
  "*|other|pass word|pass*|pw.txt" dhcp 10.0.0.2 --password-file =
# A name that holds a newline is one candidate, not two (joined by '/' here, which no name holds).
touch "two
lines" .hidden
JOIN='/' expect "a name with a newline is offered whole" 'two\nlines' dhcp 10.0.0.2 --password-file tw
JOIN='/' expect "and counted once among every name, hidden ones too" \
  '*/.hidden/other/pass word/pass*/pw.txt/two\nlines' dhcp 10.0.0.2 --password-file ""
home=$HOME
HOME=$dir
JOIN='/' expect "a name under ~/ keeps the ~/" "~/pw.txt" dhcp 10.0.0.2 --password-file "~/pw"
HOME=$home
cd - >/dev/null || exit 1
rm -rf "$dir"

# Every option that --help names is offered for some command.
all=""
for command in search doctor watch shares dhcp static map unmap drives open; do
  all="$all $(words_for "$command" --)"
done
for option in $("$CLI" --help | grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u); do
  case $option in --help | --version) continue ;; esac
  if ! grep -qw -- "$option" <<<"$all"; then
    echo "FAIL --help names $option, which no command's completion offers"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
