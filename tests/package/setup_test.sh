#!/usr/bin/env bash
# The Windows setup program under Wine, on the host side of a virtual LAN: a silent install puts
# the files under Program Files, the Start menu shortcut and the uninstall entry in place; the
# installed dunmere.exe starts and lists the simulated adapters; a silent uninstall leaves
# nothing of it behind. The firewall's exceptions: a stand-in for netsh.exe in the prefix's
# system folder records the command lines the setup program and the uninstaller run it with, for
# an install, an install over it and the uninstall, with Wine's Windows release set to 10, XP
# (Service Pack 3) and 98; and with /NOFIREWALL.
# Usage: setup_test.sh SETUP_EXE ADAPTER_LIST_PROBE SIM NETSH_RECORDER
MODE=wine CLI= SETUP=$1 PROBE=$2 SIM=$3 RECORDER=$4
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
# Wine's Windows release, as winecfg names it ("win10").
set_release() { win winecfg /v "$1" >/dev/null; }
current_release() { win winecfg /v | sed 's/ .*//'; }
set_release win10
# netsh.exe's stand-in, taken before Wine's own.
system="$drive_c/windows/system32"
cp "$RECORDER" "$system/netsh.exe"
win reg add 'HKCU\Software\Wine\DllOverrides' /v netsh.exe /d native /f >/dev/null
record="$work/netsh.txt"
export NETSH_RECORD="Z:${record//\//\\}"
# The command lines netsh ran with since the last call, the system folder's netsh.exe as
# "netsh"; any other program path stays as it is, and fails the comparison.
netsh_runs() {
  sed -e 's/\r$//' -e 's/^"C:\\windows\\system32\\netsh\.exe" /netsh /' "$record" 2>/dev/null
  rm -f "$record"
}
# Compares the command lines since the last call with those expected, and shows them.
expect_runs() { # what, expected
  local runs
  runs=$(netsh_runs)
  expect_eq "$1" "$2" "$runs"
  runs=${runs:-(netsh did not run)}
  printf '       %s\n' "${runs//$'\n'/$'\n'       }"
}
# The files and folders of the prefix's C: drive, but for empty folders in the temporary folder:
# the uninstaller's copy there has itself deleted at the next start of Windows, and under Wine
# its emptied folder stays.
drive_files() { find "$drive_c" -path '*/Temp/*' -type d -empty -prune -o -print | LC_ALL=C sort; }
files_before=$(drive_files)

entry() { win reg query "$key" /v "$1" | sed -n "s/^ *$1 *REG_[A-Z]* *//p"; }
# The uninstaller runs from a copy in the temporary folder and returns at once; its last step
# removes the uninstall entry.
uninstall() {
  win "$1\\uninstall.exe" /S
  for _ in $(seq 150); do
    [ -z "$(entry DisplayName)" ] && [ -z "$(win tasklist | grep -i '^Un')" ] && break
    sleep 0.2
  done
}

win "$SETUP" /S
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

# The firewall's command lines per release: install, install over it, uninstall.
window_exe="program=\"$location\\dunmere.exe\"" cli_exe="program=\"$location\\dunmere-cli.exe\""
advfirewall_add="netsh advfirewall firewall add rule name=\"Dunmere\" dir=in action=allow $window_exe enable=yes protocol=UDP localport=13579 remoteip=localsubnet
netsh advfirewall firewall add rule name=\"Dunmere command line\" dir=in action=allow $cli_exe enable=yes protocol=UDP localport=13579 remoteip=localsubnet"
advfirewall_delete="netsh advfirewall firewall delete rule name=\"Dunmere\" dir=in $window_exe protocol=UDP localport=13579
netsh advfirewall firewall delete rule name=\"Dunmere command line\" dir=in $cli_exe protocol=UDP localport=13579"
firewall_add="netsh firewall add allowedprogram $window_exe name=\"Dunmere\" mode=ENABLE scope=SUBNET profile=ALL
netsh firewall add allowedprogram $cli_exe name=\"Dunmere command line\" mode=ENABLE scope=SUBNET profile=ALL"
firewall_delete="netsh firewall delete allowedprogram $window_exe profile=ALL
netsh firewall delete allowedprogram $cli_exe profile=ALL"

expect_runs "win10: the install adds an inbound rule for each program, local subnet, UDP 13579" \
  "$advfirewall_add"
for release in win10 winxp win98; do
  if [ "$release" != win10 ]; then
    set_release "$release"
    win "$SETUP" /S
    case $release in
      winxp) added=$firewall_add ;;
      *) added="" ;;
    esac
    expect_runs "$release: the install's exceptions" "$added"
  fi
  expect_eq "$release: Wine's Windows release" "$release" "$(current_release)"
  case $release in
    win10) added=$advfirewall_add deleted=$advfirewall_delete ;;
    winxp) added=$firewall_add deleted=$firewall_delete ;;
    win98) added="" deleted="" ;;
  esac
  win "$SETUP" /S # a second install over the first, as an update does
  expect_runs "$release: an install over it replaces them, one each" \
    "$(printf '%s\n%s' "$deleted" "$added" | sed '/^$/d')"
  uninstall "$location"
  expect_eq "$release: the uninstall entry is gone" "" "$(entry DisplayName)"
  expect_runs "$release: the uninstaller removes them" "$deleted"
done

set_release win10
win "$SETUP" /S /NOFIREWALL
expect_runs "/NOFIREWALL: no exception" ""
win "$SETUP" /S
netsh_runs >/dev/null
win "$SETUP" /S /NOFIREWALL
expect_runs "/NOFIREWALL over an install with exceptions: they go" "$advfirewall_delete"
uninstall "$location"
expect_runs "/NOFIREWALL: the uninstaller has none to remove" ""

# The uninstaller's copy has itself deleted at the next start of Windows, which wineboot -r plays.
win wineboot -r
expect_eq "nothing of it is left in the prefix's files" "" \
  "$(diff <(echo "$files_before") <(drive_files) | grep '^>' )"
finish_test
