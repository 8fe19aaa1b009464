#!/usr/bin/env bash
# The libraries that the shipped programs load at run time are loaded from the system folder by
# full path (PathInFolder(SystemFolder(), ...)): Windows 9x looks for a bare name in the
# program's folder first, where a library of that name may have been planted. Every LoadLibrary
# call in the programs' sources must say so on its line.
# Usage: library_loads_test.sh SOURCE_ROOT
root=$1
cd "$root" || exit 1
calls=$(grep -rnE '\bLoadLibrary(Ex)?[AW]?\(' cli net ui drives forms framework runtime \
  --include='*.cpp' --include='*.h')
[ -n "$calls" ] || { echo "FAIL no LoadLibrary call found: the search no longer fits the sources"; exit 1; }
bare=$(grep -v -F 'LoadLibraryA(PathInFolder(SystemFolder(), ' <<<"$calls")
if [ -n "$bare" ]; then
  printf 'FAIL loads a library without the system folder'"'"'s path:\n%s\n' "$bare"
  exit 1
fi
echo "ok   $(wc -l <<<"$calls") LoadLibrary calls, each from the system folder"
