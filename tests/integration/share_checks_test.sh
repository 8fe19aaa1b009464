#!/usr/bin/env bash
# doctor's look at the shares: four adapters whose names resolve to them, to another host, not
# at all, or are no computer name; whose SMB ports accept, refuse or stay silent, as a listener
# the test starts and the adapters' addresses make them. Under Wine, this host's SMB client is
# read from the registry of the LAN's own prefix, set one way and then the other.
# Then a host that poses as one of the adapters beside a resolver that never answers: doctor
# checks and advises only for the adapters it can tell apart, and looks names up under one
# deadline.
# Usage: share_checks_test.sh native|wine CLI SIM HOLDER PEER
MODE=$1 CLI=$2 SIM=$3 HOLDER=$4 PEER=$5
source "$(dirname "$0")/lan_fixture.sh"
listener="$(dirname "$HOLDER")/tcp_listener"

# 10.213.1.22 is no address of the adapters' side: its ports answer nothing.
start_lan 10.213.1.20/24 10.213.1.21/24 10.213.1.23/24
printf '10.213.1.20 NAS\n10.213.1.99 OLDBOX\n' >>"/etc/netns/$lan-host/hosts"
"$vlan" exec "$lan" adapters "$listener" 10.213.1.20:445 10.213.1.20:139 10.213.1.21:139 \
  >"$work/listener.log" 2>&1 &
patience=5
wait_for_line "$work/listener.log" '^ready' || exit 1
start_sim --adapter name=NAS,ip=10.213.1.20 --adapter name=OLDBOX,ip=10.213.1.21 \
  --adapter name=LOST,ip=10.213.1.22 --adapter name=evil.example.com,ip=10.213.1.23

# Sets the values of a REGEDIT4 text in the LAN's prefix.
set_registry() {
  printf 'REGEDIT4\n\n%s\n' "$1" >"$work/values.reg"
  "$vlan" wine "$lan" regedit /S "Z:$work/values.reg" </dev/null >/dev/null 2>&1
}

# A line of doctor's diagnosis and the line after it.
followed_by() { grep -A1 -e "$1" "$work/out" | tail -n +2 | grep -q -e "$2"; }
# A line of doctor's diagnosis and one of the N lines after it.
within() { grep -A"$1" -e "$2" "$work/out" | tail -n +2 | grep -q -e "$3"; }

if [ "$MODE" = wine ]; then
  set_registry '[-HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\mrxsmb10]

[HKEY_LOCAL_MACHINE\SOFTWARE\Policies\Microsoft\Windows\LanmanWorkstation]
"AllowInsecureGuestAuth"=dword:00000000

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\LanmanWorkstation\Parameters]
"AllowInsecureGuestAuth"=dword:00000001
"RequireSecuritySignature"=dword:00000001'
fi

cli doctor
expect_eq "doctor: status 0" 0 "$(cat "$work/status")"
expect_true "doctor: a name that resolves to its adapter, both ports accepting" \
  grep -qx '  "NAS" at 10\.213\.1\.20: the name resolves to 10\.213\.1\.20, the adapter; TCP 445 accepts a connection, 139 accepts a connection' "$work/out"
expect_true "doctor: a name that resolves to another host, 139 alone accepting" \
  grep -qx '  "OLDBOX" at 10\.213\.1\.21: the name resolves to 10\.213\.1\.99, not to the adapter; TCP 445 refuses, 139 accepts a connection' "$work/out"
expect_true "doctor: a name that does not resolve, ports silent within the wait" \
  grep -qx '  "LOST" at 10\.213\.1\.22: the name does not resolve here; TCP 445 no answer in 1000 ms, 139 no answer in 1000 ms' "$work/out"
expect_true "doctor: no computer name, not given to the resolver" \
  grep -qx '  "evil\.example\.com" at 10\.213\.1\.23: not mapped by name: the adapter.s name is no NetBIOS name .*; TCP 445 refuses, 139 refuses' "$work/out"
expect_true "doctor: the other host would get the password; map by address" \
  followed_by 'The name "OLDBOX" resolves here to 10\.213\.1\.99, not to the adapter at 10\.213\.1\.21: mapping by name would connect to that host' \
  '^    Map it by its address, on Windows: dunmere-cli map DRIVE 10\.213\.1\.21 SHARE --by-address; '
expect_eq "doctor: an unresolved name, with map by address" \
  '    "LOST" at 10.213.1.22|    Map by the address, on Windows: dunmere-cli map DRIVE ADDR SHARE --by-address (the window maps by name only).' \
  "$(lines_after "$work/out" 'The names of these adapters do not resolve here .*system error 53:$' 2)"
expect_eq "doctor: no SMB port reached, silent or refused: told once, an adapter a line, where to look" \
  '    "LOST" at 10.213.1.22 (TCP 445 no answer in 1000 ms, 139 no answer in 1000 ms)|    "evil.example.com" at 10.213.1.23 (TCP 445 refuses, 139 refuses)|    Look for a firewall between here and the adapters, and check that they share their disks.' \
  "$(lines_after "$work/out" '^  - Neither SMB port of these adapters accepts a connection from here: none of their shares can be mapped from this host:$' 3)"
expect_eq "doctor: the adapter that answers both ports needs no advice" 0 \
  "$(grep -c -e '- .*"NAS"' "$work/out")"

if [ "$MODE" = native ]; then
  expect_true "doctor: SMB on 139 alone means the SMB 1.0 client on Windows" \
    test "$(lines_after "$work/out" 'These adapters accept SMB on TCP 139 only, as devices that speak SMB 1\.0 alone do:$' 2)" = '    "OLDBOX" at 10.213.1.21|    Windows maps their shares only with its SMB 1.0 client, which Windows 10 and 11 do not install by default.'
  expect_eq "doctor: no host part but on Windows" 0 "$(grep -c "SMB client (registry" "$work/out")"
  cli doctor --json
  expect_true "doctor --json: each adapter's name and ports" \
    grep -q '"adapter": {"name": "OLDBOX", "ip": "10.213.1.21", .*}, "name": "elsewhere", "resolvedTo": \["10.213.1.99"\], "port445": "refuses", "port139": "accepts"}' "$work/out"
  expect_true "doctor --json: no client read" grep -q '"notChecked": 0, "client": null}' "$work/out"
else
  expect_true "doctor: the SMB 1.0 client's service is absent" \
    grep -qx '  SMB 1\.0 client: not installed (HKLM\\SYSTEM\\CurrentControlSet\\Services\\mrxsmb10 is absent)' "$work/out"
  expect_true "doctor: the guest policy wins over the parameter" \
    grep -qx '  Guest logons without a password: refused (policy AllowInsecureGuestAuth = 0 in HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\LanmanWorkstation)' "$work/out"
  expect_true "doctor: signing required" \
    grep -qx '  Signing of every connection: required (RequireSecuritySignature = 1 in HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters)' "$work/out"
  expect_true "doctor: SMB on 139 alone with no SMB 1.0 client here" \
    test "$(lines_after "$work/out" 'These adapters accept SMB on TCP 139 only, as devices that speak SMB 1\.0 alone do:$' 2)" = "    \"OLDBOX\" at 10.213.1.21|    This host's SMB 1.0 client is missing, so Windows cannot map their shares (below: what enables it)."
  expect_true "doctor: how to install the SMB 1.0 client, and what it costs" \
    within 2 "This host's SMB 1\.0 client is not installed" 'What it costs: SMB 1\.0 has no protection'
  expect_true "doctor: the guest policy to change, and a safer way" \
    within 3 'This host refuses guest logons' '"Enable insecure guest logons" (the policy decides here)'
  expect_true "doctor: the signing requirement, with its cost" \
    within 2 'This host requires every connection to be signed' 'What it costs'

  set_registry '[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\mrxsmb10]
"Start"=dword:00000002

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\LanmanWorkstation]
"DependOnService"=hex(7):42,6f,77,73,65,72,00,4d,52,78,53,6d,62,31,30,00,4e,53,49,00,00

[-HKEY_LOCAL_MACHINE\SOFTWARE\Policies\Microsoft\Windows\LanmanWorkstation]

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\LanmanWorkstation\Parameters]
"RequireSecuritySignature"=dword:00000000'
  cli doctor --json
  expect_true "doctor --json: the SMB 1.0 client enabled by its service and the dependency" \
    grep -q '"smb1": {"value": "enabled", "source": "Start = 2 in .*mrxsmb10, and MRxSmb10 is in DependOnService of ' "$work/out"
  expect_true "doctor --json: without the policy, the parameter decides" \
    grep -q '"guestLogons": {"value": "allowed", "source": "AllowInsecureGuestAuth = 1 in HKLM\\\\SYSTEM\\\\CurrentControlSet\\\\Services\\\\LanmanWorkstation\\\\Parameters"}' "$work/out"
  expect_true "doctor --json: signing not required" grep -q '"signing": {"value": "not required"' "$work/out"
  expect_eq "doctor --json: no advice on the host's client then" 0 \
    "$(grep -c -e "This host's SMB 1.0\|This host refuses\|This host requires\|139 only" "$work/out")"
fi

# NAS-STUDIO and four adapters whose names only a name server knows, which holds every query and
# answers none (10 s a name as the resolver is set); a host answers first as "NAS-STUDI0" at
# 10.213.1.21 with NAS-STUDIO's identity, where a listener accepts on 139.
stop_sim
"$vlan" exec "$lan" adapters "$HOLDER" 53 >"$work/dns.log" 2>&1 &
dns=$!
wait_for_line "$work/dns.log" '^ready' || exit 1
printf 'nameserver 10.213.1.20\noptions timeout:5 attempts:2\n' >"/etc/netns/$lan-host/resolv.conf"
start_sim --adapter name=NAS-STUDIO,ip=10.213.1.20,search-delay=300 \
  --adapter name=LOBBY-1,ip=10.213.1.24 --adapter name=LOBBY-2,ip=10.213.1.25 \
  --adapter name=LOBBY-3,ip=10.213.1.26 --adapter name=LOBBY-4,ip=10.213.1.27
studio_id=02:00:5e:10:00:01
printf '10.213.1.21\t255.255.255.0\t10.213.1.1\tNAS-STUDI0\t0\t%s\n' "$studio_id" >"$work/impostor"
"$vlan" exec "$lan" adapters "$PEER" 13579 --replies "$work/impostor" >"$work/peer.log" 2>&1 &
peer=$!
wait_for_line "$work/peer.log" '^ready' || exit 1
started=$(date +%s)
cli doctor
elapsed=$(($(date +%s) - started))
expect_eq "doctor beside the impostor: status 0" 0 "$(cat "$work/status")"
expect_true "doctor warns of the identity at two addresses" \
  grep -q "^  - the identity $studio_id answers at 2 addresses (10\.213\.1\.21, 10\.213\.1\.20)" "$work/out"
expect_true "  and says that it checks neither" \
  followed_by "the identity $studio_id answers at 2 addresses" 'doctor checks none of their shares and advises nothing for them'
expect_eq "doctor checks the shares of neither, and advises no command for either" 0 \
  "$(grep -c -e '"NAS-STUDI0\?" at' -e 'static 10\.213\.1\.2[01] ' -e 'map DRIVE 10\.213\.1\.2[01] ' "$work/out")"
expect_true "doctor checks the four it can tell apart" \
  test "$(grep -c '^  "LOBBY-[1-4]" at 10\.213\.1\.2[4-7]: the resolver gave no answer in 3 s' "$work/out")" -eq 4
if [ "$MODE" = native ]; then
  # One after another the four names would take 40 s.
  expect_true "doctor looks the names up at once, under one deadline (${elapsed} s)" \
    test "$elapsed" -lt 25
fi
kill "$peer" "$dns"
wait "$peer" "$dns" 2>/dev/null
stop_sim

finish_test
