#!/usr/bin/env bash
# The Windows setup program under Wine, on the host side of a virtual LAN: a silent install puts
# the files under Program Files, the Start menu shortcut and the uninstall entry in place; the
# installed dunmere.exe starts and lists the simulated adapters; a silent uninstall leaves
# nothing of it behind.
# Usage: setup_test.sh SETUP_EXE ADAPTER_LIST_PROBE SIM
MODE=wine CLI= SETUP=$1 PROBE=$2 SIM=$3
source "$(dirname "$0")/../integration/lan_fixture.sh"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere'

[ -n "${DISPLAY:-}" ] || { echo "needs a display (./test runs the Windows tests under Xvfb)"; exit 77; }
start_lan
start_sim \
  --adapter name=NAS-STUDIO,ip=10.213.1.10,netmask=255.255.255.0,gateway=10.213.1.254 \
  --adapter name=OFFICE-DISK,ip=10.213.2.20,netmask=255.255.0.0,gateway=10.213.0.1

export VLAN_WINEPREFIX="$work/prefix" VLAN_WINE_TEMPLATE=${VLAN_WINE_TEMPLATE:-${WINEPREFIX:-}}
win() { "$vlan" wine "$lan" "$@" </dev/null 2>>"$work/wine.log" | sed 's/\r$//'; }
drive_c="$VLAN_WINEPREFIX/drive_c"
win cmd /c exit # the prefix, as it is before the install
# The files and folders of the prefix's C: drive, but for empty folders in the temporary folder:
# the uninstaller's copy there has itself deleted at the next start of Windows, and under Wine
# its emptied folder stays.
drive_files() { find "$drive_c" -path '*/Temp/*' -type d -empty -prune -o -print | LC_ALL=C sort; }
files_before=$(drive_files)

win "$SETUP" /S
entry() { win reg query "$key" /v "$1" | sed -n "s/^ *$1 *REG_[A-Z]* *//p"; }
location=$(entry InstallLocation)
expect_eq "the uninstall entry names the program and its version" "Dunmere 1.5.0.0" \
  "$(entry DisplayName) $(entry DisplayVersion)"
folder=$(win winepath -u "$location")
expect_eq "the files, under Program Files" \
  "README.md dunmere-cli.exe dunmere.exe protocol.md uninstall.exe" \
  "$(ls "$folder" 2>/dev/null | LC_ALL=C sort | paste -sd' ')"
expect_true "the folder is Program Files'" grep -q '^C:\\Program Files' <<<"$location"
expect_eq "one Start menu shortcut for the window" "Dunmere.lnk" \
  "$(find "$drive_c/ProgramData" -name '*.lnk' -path '*Start Menu*' -newer "$SETUP" -printf '%f\n')"
expect_eq "the uninstall string runs the uninstaller" "\"$location\\uninstall.exe\"" \
  "$(entry UninstallString)"

"$vlan" wine "$lan" "$location\\dunmere.exe" </dev/null >>"$work/wine.log" 2>&1 &
window=$!
expect_eq "the installed window lists the adapters" \
  "NAS-STUDIO	10.213.1.10	255.255.255.0	10.213.1.254
OFFICE-DISK	10.213.2.20	255.255.0.0	10.213.0.1" "$(win "$PROBE" 60 --close)"
ended() { ! kill -0 "$1" 2>/dev/null; }
for _ in $(seq 100); do ended "$window" && break; sleep 0.2; done
expect_true "the window closes as its user closes it" ended "$window"

win "$SETUP" /S # a second install over the first, as an update does
win "$location\\uninstall.exe" /S
# The uninstaller runs from a copy in the temporary folder and returns at once; the copy has
# itself deleted at the next start of Windows, which wineboot -r plays.
# Its last step removes the uninstall entry.
for _ in $(seq 150); do
  [ -z "$(entry DisplayName)" ] && [ -z "$(win tasklist | grep -i '^Un')" ] && break
  sleep 0.2
done
expect_eq "the uninstall entry is gone" "" "$(entry DisplayName)"
win wineboot -r
expect_eq "nothing of it is left in the prefix's files" "" \
  "$(diff <(echo "$files_before") <(drive_files) | grep '^>' )"
finish_test
