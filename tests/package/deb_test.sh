#!/usr/bin/env bash
# The Debian package of scripts/deb: lintian finds nothing to report as an error or a warning,
# the package unpacks into a scratch root with every file where Debian and Wireshark look for
# it, and the unpacked programs, run from there, find a simulated adapter on a virtual LAN.
# Skipped (77) after the package checks where namespaces can't be made.
# Usage: deb_test.sh
MODE=native CLI= SIM=
source "$(dirname "$0")/../integration/lan_fixture.sh"

built=$("$here/../../scripts/deb") || { echo "FAIL scripts/deb"; exit 1; }
deb=${built%% (*}
echo "built $built"

lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
expect_eq "lintian reports no error and no warning" "" "$(grep -E '^[EW]: ' "$work/lintian")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
expect_eq "the control file names the package and its version" "dunmere 1.5.0.0" \
  "$(dpkg-deb -f "$deb" Package Version | cut -d' ' -f2 | paste -sd' ')"
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expect_eq "the installed files" "etc/ufw/applications.d/dunmere
usr/bin/dunmere-cli
usr/bin/dunmere-sim
usr/lib/firewalld/services/dunmere.xml
$libdir/wireshark/plugins/dunmere.lua
usr/share/bash-completion/completions/dunmere-cli
usr/share/doc/dunmere/README.md
usr/share/doc/dunmere/changelog.gz
usr/share/doc/dunmere/copyright
usr/share/doc/dunmere/protocol.md
usr/share/man/man1/dunmere-cli.1.gz
usr/share/man/man1/dunmere-sim.1.gz" "$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
expect_eq "the ufw profile is a conffile" "/etc/ufw/applications.d/dunmere" \
  "$(dpkg-deb -I "$deb" conffiles)"
expect_eq "the ufw profile Dunmere allows UDP port 13579" "[Dunmere] ports=13579/udp" \
  "$(grep -E '^(\[|ports=)' "$root/etc/ufw/applications.d/dunmere" | paste -sd' ')"
expect_eq "the firewalld service dunmere allows UDP port 13579" \
  '<port protocol="udp" port="13579"/>' \
  "$(grep -o '<port [^>]*>' "$root/usr/lib/firewalld/services/dunmere.xml")"
if command -v xmllint >/dev/null; then
  expect_true "the firewalld service is well-formed XML" \
    xmllint --noout "$root/usr/lib/firewalld/services/dunmere.xml"
fi
if command -v tshark >/dev/null; then
  expect_eq "the dissector lies where Wireshark looks for Lua plugins" "/$libdir/wireshark/plugins" \
    "$(tshark -G folders 2>/dev/null | sed -n 's/^Global Lua Plugins:[[:space:]]*//p')"
fi
for program in dunmere-cli dunmere-sim; do
  expect_eq "$program's manual page reads with its synopsis" "NAME SYNOPSIS DESCRIPTION" \
    "$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null |
         grep -E '^(NAME|SYNOPSIS|DESCRIPTION)$' | paste -sd' ')"
done
# Called as bash calls it: the program as typed, the word to complete and the one before it.
expect_eq "bash completes dunmere-cli's commands from the installed file" \
  "search shares static" \
  "$(bash -c 'source "$1"; COMP_WORDS=("$2" s); COMP_CWORD=1; _dunmere_cli "$2" s "$2"
              printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd" "' - \
       "$root/usr/share/bash-completion/completions/dunmere-cli" "$root/usr/bin/dunmere-cli")"
"$root/usr/bin/dunmere-cli" --help >"$work/help"
expect_eq "the installed dunmere-cli runs" "0 Usage: dunmere-cli search" \
  "$? $(head -1 "$work/help" | cut -d' ' -f1-3)"

CLI="$root/usr/bin/dunmere-cli" SIM="$root/usr/bin/dunmere-sim"
start_lan
start_sim --adapter name=Packaged,ip=10.213.1.10,shares=music:video
cli search
expect_eq "the installed programs find each other on the LAN" "0" "$(cat "$work/status")"
expect_eq "the adapter is listed" "1" "$(grep -c 'Packaged.*10\.213\.1\.10' "$work/out")"
cli shares 10.213.1.10
expect_eq "its shares are listed" "music video" "$(paste -sd' ' "$work/out")"

finish_test
