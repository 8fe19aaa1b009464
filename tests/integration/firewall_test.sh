#!/usr/bin/env bash
# dunmere-cli doctor on a host whose firewall drops the adapters' replies. Natively: an nftables
# ruleset in the host's namespace that drops them (as root doctor reads it and says so; as
# another user it cannot, and names the firewall among the causes all the same), then one that
# accepts them. Under Wine, where no Windows Firewall answers, CLI is the tests' own build of
# dunmere-cli (firewall_stand_in_cli.cpp), whose doctor takes from DUNMERE_TEST_FIREWALL a
# firewall that is on, off, or has the exception; the shipped exe reads no such variable.
# Usage: firewall_test.sh native|wine CLI SIM HOLDER PEER SHIPPED_CLI
MODE=$1 CLI=$2 SIM=$3 SHIPPED_CLI=$6
source "$(dirname "$0")/lan_fixture.sh"

start_lan
requests() { grep -c '^recv op=1 ' "$work/sim.log"; }
said() { grep -c -F -- "$1" "$work/out"; }

if [ "$MODE" = native ]; then
  command -v nft >/dev/null || { echo "needs nft (package nftables)"; exit 77; }
  ruleset() { # the host's input chain: policy drop, and the rules given
    printf 'flush ruleset\ntable inet filter {\n chain input {\n  type filter hook input priority 0; policy drop;\n  ct state established,related accept\n  iif "lo" accept\n%s\n }\n}\n' "$1" |
      "$vlan" exec "$lan" host nft -f - || exit 1
  }
  start_sim --adapter name=Guarded,ip=10.213.1.10,gateway=10.213.1.254
  cause="(1) the firewall of this host drops the adapters' replies, inbound UDP to port 13579; to allow them (as administrator):"
  fix="accept them before the chain's policy: sudo nft add rule inet filter input udp dport 13579 accept"

  ruleset ""
  before=$(requests)
  cli doctor
  expect_eq "dropping ruleset: status 1, though the adapter heard the requests" "1 yes" \
    "$(cat "$work/status") $([ "$(requests)" -gt "$before" ] && echo yes)"
  expect_eq "doctor names the ruleset's policy as what drops the replies" 1 \
    "$(said 'Firewall: the nftables ruleset drops inbound UDP to port 13579: the policy drop of the chain input of table inet filter')"
  expect_eq "and gives the firewall first among the causes, with the nft command that fixes it" "1 1" \
    "$(grep -c -x -F -- "    $cause" "$work/out") $(grep -c -E "^        $fix;?\$" "$work/out")"
  cli doctor --json
  expect_eq "doctor --json: the firewall's verdict" 1 \
    "$(said '"firewall": {"verdict": "drops", "said": "the nftables ruleset drops inbound UDP to port 13579: the policy drop')"
  expect_eq "doctor --json: the diagnosis one string a line" "1 1" \
    "$(said "\"$cause\",") $(said "\"    $fix")"

  "$vlan" exec "$lan" host setpriv --reuid=nobody --regid=nogroup --clear-groups "$CLI" doctor \
    >"$work/out" 2>"$work/err" </dev/null
  expect_eq "as another user: not examined, and named among the causes all the same" "1 1" \
    "$(said 'Firewall: not examined: reading the nftables ruleset needs root') $(said "    (1) a firewall on this host drops the adapters' replies, inbound UDP to port 13579")"

  # The command that doctor gives, run as it stands (but for sudo), lets the replies in.
  ruleset ""
  cli doctor
  command=$(sed -n "s/^        accept them before the chain's policy: sudo \(nft [^;]*\);\?\$/\1/p" "$work/out")
  expect_eq "the fix is one nft command" "nft add rule inet filter input udp dport 13579 accept" "$command"
  read -ra words <<<"$command"
  "$vlan" exec "$lan" host "${words[@]}" || exit 1
  cli doctor
  expect_eq "accepting ruleset: status 0, and so says doctor" "0 1" \
    "$(cat "$work/status") $(said 'Firewall: the nftables ruleset accepts inbound UDP to port 13579')"
  # Each search's count on its line, then the adapter on one of its own.
  expect_eq "the adapter answered both searches" "2 2" \
    "$(grep -c ': 1 adapter$' "$work/out") $(said '    "Guarded" 10.213.1.10 (')"
else
  # No adapter on the LAN: nothing answers, whatever the stand-in says.
  start_wine
  path='[A-Z]:\\[^ ]*\\dunmere-cli-firewall-stand-in\.exe'
  netsh='netsh advfirewall firewall add rule name="Dunmere replies" dir=in action=allow protocol=UDP localport=13579 remoteip=localsubnet'
  for case in on off exception; do
    DUNMERE_TEST_FIREWALL=$case cli doctor
    cp "$work/out" "$work/$case.txt"
  done
  expect_true "on: no rule allows the replies to this program" \
    grep -qE "^Firewall: Windows Firewall is on for the current network \(private profile\), and no rule allows UDP port 13579 to $path$" "$work/on.txt"
  expect_eq "on: the firewall first among the causes, with the command that allows the replies" "1 1" \
    "$(grep -c -x -F "    (1) the firewall of this host drops the adapters' replies, inbound UDP to port 13579; to allow them (as administrator):" "$work/on.txt") $(grep -c -x -F "        $netsh;" "$work/on.txt")"
  expect_true "off: so says doctor" \
    grep -qx 'Firewall: Windows Firewall is off for the current network (private profile)' "$work/off.txt"
  expect_true "exception: the rule that allows the replies" \
    grep -qE "^Firewall: Windows Firewall is on for the current network \(private profile\), and the rule \"Dunmere\" allows UDP port 13579 to $path$" "$work/exception.txt"
  for case in off exception; do
    expect_eq "$case: the firewall is no cause; the LAN comes first" 1 \
      "$(grep -c -F '    (1) the LAN filters multicast' "$work/$case.txt")"
  done
  # The shipped exe has no stand-in: whatever the variable says, it asks the firewall itself.
  DUNMERE_TEST_FIREWALL=on CLI=$SHIPPED_CLI cli doctor
  expect_true "the shipped exe takes no firewall from the environment: $(grep '^Firewall:' "$work/out")" \
    grep -q '^Firewall: ' "$work/out"
  expect_eq "so it does not report the stand-in's firewall" 0 "$(grep -c 'private profile' "$work/out")"
fi

finish_test
