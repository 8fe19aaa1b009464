#!/usr/bin/env bash
# The shipped programs must load on the Windows releases they are for, which Wine cannot show
# (it exports every function of every release). Reads the import tables and PE headers of the
# i686 exes with the MinGW objdump and holds them to reviewed_imports.txt beside this script.
# Usage: imports_test.sh OBJDUMP EXE...
set -uo pipefail
objdump=$1; shift
reviewed="$(cd "$(dirname "$0")" && pwd)/reviewed_imports.txt"
releases=(95 NT4 98 ME 2000 XP)  # the releases the program is for, oldest first
newest_allowed=98  # every exe loads on Windows 98 and NT 4.0: nothing may need a later release
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

rank_of() { # release -> its index in $releases, or nothing
  local i
  for i in "${!releases[@]}"; do [ "${releases[$i]}" = "$1" ] && echo "$i" && return; done
}

# "dll function" per import by name; DLL names compared without case, as Windows does.
imports_of() {
  "$objdump" -p "$1" | awk '
    /^\tDLL Name: / { dll = tolower($3) }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll, $3 }
    /^\t[0-9a-f]+\t +<none> +[0-9]+/ { print dll, "#" $3 }  # by ordinal only
  ' | sort -u
}

header_field() { "$objdump" -p "$1" | awk -v f="$2" '$1 == f { print $2; exit }'; }

declare -A release_of note_of
while read -r dll function release note; do
  case $dll in "" | \#*) continue ;; esac
  [ -n "$(rank_of "$release")" ] || fail "reviewed_imports.txt: $dll $function: release '$release' is none of ${releases[*]}"
  release_of["${dll,,} $function"]=$release
  note_of["${dll,,} $function"]=$note
done <"$reviewed"

for exe in "$@"; do
  name=$(basename "$exe")
  [ -f "$exe" ] || { fail "$name: not built"; continue; }
  [ "$(header_field "$exe" Magic)" = 010b ] || fail "$name: not a 32-bit (PE32) image"
  for field in MajorOSystemVersion MajorSubsystemVersion; do
    value=$(header_field "$exe" "$field")
    [ "$value" = 4 ] || fail "$name: $field is $value; Windows 95 and NT 4.0 need 4"
  done
  for field in MinorOSystemVersion MinorSubsystemVersion; do
    value=$(header_field "$exe" "$field")
    [ "$value" = 0 ] || fail "$name: $field is $value; Windows 95 and NT 4.0 need 0"
  done
  count=0 newest=0 failed_before=$failures
  while read -r dll function; do
    count=$((count + 1))
    release=${release_of["$dll $function"]:-}
    if [ -z "$release" ]; then
      fail "$name imports $dll!$function, which reviewed_imports.txt does not list"
      continue
    fi
    rank=$(rank_of "$release")
    [ "$rank" -gt "$newest" ] && newest=$rank
    if [ "$rank" -gt "$(rank_of "$newest_allowed")" ]; then
      fail "$name imports $dll!$function, which Windows exports only from $release on"
      continue
    fi
    [ "$rank" -gt 0 ] && echo "note $name: $dll!$function from Windows $release${note_of["$dll $function"]:+ (${note_of["$dll $function"]})}"
  done < <(imports_of "$exe")
  [ "$count" -gt 0 ] || fail "$name: no imports read (is $objdump the MinGW objdump?)"
  [ "$failures" -eq "$failed_before" ] &&
    echo "ok   $name: $count imports, all reviewed; all exported from Windows ${releases[$newest]} on"
done
[ "$failures" -eq 0 ]
