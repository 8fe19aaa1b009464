#include "cli/doctor/shares/share_report.h"

#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"

namespace {

// The resolver's addresses shown in a line at most; JSON lists them all.
constexpr size_t kShownAddresses = 4;

std::string AddressesText(const std::vector<AddressOctets>& addresses) {
  std::string text;
  for (size_t i = 0; i < addresses.size() && i < kShownAddresses; ++i)
    text += (i ? ", " : "") + AddressString(addresses[i]);
  if (addresses.size() > kShownAddresses)
    text += Joined({" and ", std::to_string(addresses.size() - kShownAddresses), " more"});
  return text;
}

std::string PortText(PortAnswer answer) {
  switch (answer) {
    case PortAnswer::kAccepts: return "accepts a connection";
    case PortAnswer::kRefuses: return "refuses";
    case PortAnswer::kSilent:
      return Joined({"no answer in ", std::to_string(kSharePortWaitMs), " ms"});
    case PortAnswer::kNotTried: break;
  }
  return "not tried";
}

std::string NameText(const AdapterShareFinding& finding) {
  switch (AnswerFor(finding)) {
    case NameAnswer::kNotAComputerName:
      return Joined({"not mapped by name: ", finding.nameRefusal});
    case NameAnswer::kUnresolved: return "the name does not resolve here";
    case NameAnswer::kNoAnswer:
      return Joined(
          {"the resolver gave no answer in ", std::to_string(kShareNameWaitMs / 1000), " s"});
    case NameAnswer::kAdapter:
      return Joined({"the name resolves to ", AddressesText(finding.resolved), ", the adapter"});
    case NameAnswer::kElsewhere: break;
  }
  return Joined({"the name resolves to ", AddressesText(finding.resolved), ", not to the adapter"});
}

std::string Shown(const FoundAdapter& adapter) {
  return Joined({QuotedText(adapter.name), " at ", adapter.ip});
}

std::string MapByAddress(const FoundAdapter& adapter) {
  return Joined(
      {"Map it by its address: dunmere-cli map DRIVE ", adapter.ip, " SHARE --by-address"});
}

constexpr char kOnly139[] =
    " accepts SMB on TCP 139 only, as devices that speak SMB 1.0 alone do: ";

bool SmbOneMissing(const ShareFindings& findings) {
  return findings.client && (findings.client->smb1 == Smb1Client::kDisabled ||
                             findings.client->smb1 == Smb1Client::kNotInstalled);
}

std::vector<Paragraph> AdapterDiagnosis(const AdapterShareFinding& finding,
                                        const ShareFindings& findings) {
  std::vector<Paragraph> diagnosis;
  const FoundAdapter& adapter = finding.adapter;
  const std::string quoted = QuotedText(adapter.name);
  const std::string byAddress = MapByAddress(adapter);
  switch (AnswerFor(finding)) {
    case NameAnswer::kNotAComputerName:
      diagnosis.push_back({Joined({Shown(adapter), ": ", finding.nameRefusal,
                                   "; the window's Connect does not map it by name."}),
                           byAddress + "."});
      break;
    case NameAnswer::kUnresolved:
      diagnosis.push_back(
          {Joined({"The name ", quoted, " of the adapter at ", adapter.ip,
                   " does not resolve here (another subnet, or NetBIOS over TCP/IP off): "
                   "Connect and dunmere-cli map by name fail with system error 53."}),
           byAddress + " (the window maps by name only)."});
      break;
    case NameAnswer::kNoAnswer:
      diagnosis.push_back(
          {Joined({"The resolver gave no answer for the name ", quoted, " of the adapter at ",
                   adapter.ip, " in ", std::to_string(kShareNameWaitMs / 1000),
                   " s: Connect and dunmere-cli map by name wait as long, and may fail."}),
           byAddress + "; check the DNS servers of this host."});
      break;
    case NameAnswer::kElsewhere:
      diagnosis.push_back(
          {Joined({"The name ", quoted, " resolves here to ", AddressesText(finding.resolved),
                   ", not to the adapter at ", adapter.ip,
                   ": mapping by name would connect to that host and give it the share's "
                   "password."}),
           byAddress + "; the other address comes from the hosts file, WINS or DNS."});
      break;
    case NameAnswer::kAdapter: break;
  }
  const bool direct = finding.smbDirect == PortAnswer::kAccepts;
  const bool overNetbios = finding.smbOverNetbios == PortAnswer::kAccepts;
  if (!direct && !overNetbios) {
    diagnosis.push_back(
        {Joined({"Neither SMB port of ", Shown(adapter),
                 " accepts a connection from here (TCP 445 ", PortText(finding.smbDirect), ", 139 ",
                 PortText(finding.smbOverNetbios),
                 "): none of its shares can be mapped from this host."}),
         "Look for a firewall between here and the adapter, and check that it shares its disks."});
  } else if (overNetbios && !direct && (!findings.client || SmbOneMissing(findings))) {
    const std::string_view smb1 =
        findings.client ? std::string_view(findings.client->smb1Text.value) : "";
    diagnosis.push_back(
        {findings.client
             ? Joined({Shown(adapter), kOnly139, "this host's SMB 1.0 client is ", smb1,
                       ", so Windows cannot map its shares (below: what enables it)."})
             : Joined({Shown(adapter), kOnly139,
                       "Windows maps its shares only with its SMB 1.0 client, which Windows 10 "
                       "and 11 do not install by default."})});
  }
  return diagnosis;
}

Paragraph SmbOneAdvice(const SmbClientFinding& client) {
  const bool notInstalled = client.smb1 == Smb1Client::kNotInstalled;
  Paragraph paragraph = {
      Joined({"This host's SMB 1.0 client is ", client.smb1Text.value, " (", client.smb1Text.source,
              "): the shares of adapters that speak SMB 1.0 alone cannot be "
              "mapped (system error 53 or 67)."})};
  if (notInstalled && client.build >= kBuildWindows10)
    paragraph.push_back(
        "To install it, as administrator in PowerShell: Enable-WindowsOptionalFeature -Online "
        "-FeatureName SMB1Protocol-Client (or Control Panel, \"Turn Windows features on or "
        "off\", \"SMB 1.0/CIFS File Sharing Support\", \"SMB 1.0/CIFS Client\"), then restart.");
  else
    paragraph.push_back(
        "To enable it, as administrator: sc.exe config lanmanworkstation depend= "
        "bowser/mrxsmb10/mrxsmb20/nsi and sc.exe config mrxsmb10 start= auto, then restart.");
  paragraph.push_back(
      "What it costs: SMB 1.0 has no protection against a host in the middle and carried the "
      "worst worms of its decade; enable the client only while it is needed, never the server.");
  return paragraph;
}

// Windows 8 on has the SMB client's PowerShell commands.
bool PowerShellCommands(const SmbClientFinding& client) {
  return client.build >= kBuildWindows8;
}

// reg's command that sets a Workstation parameter.
std::string SetParameter(const char* name, char value) {
  return Joined({"reg add \"HKLM\\", kWorkstationParametersKey, "\" /v ", name, " /t REG_DWORD /d ",
                 std::string_view(&value, 1), " /f"});
}

Paragraph GuestAdvice(const SmbClientFinding& client) {
  const std::string allow =
      client.guestByPolicy
          ? "Group Policy, Computer Configuration, Administrative Templates, Network, Lanman "
            "Workstation, \"Enable insecure guest logons\" (the policy decides here)"
      : PowerShellCommands(client)
          ? "Set-SmbClientConfiguration -EnableInsecureGuestLogons $true (PowerShell)"
          : SetParameter("AllowInsecureGuestAuth", '1');
  return {Joined({"This host refuses guest logons without a password over SMB 2 and later (",
                  client.guestText.source,
                  "): a share that the adapter opens to guests fails with system error 1272."}),
          "Better: give the share a user and password on the adapter, and map with --user.",
          Joined({"To allow guest logons, as administrator: ", allow, "."}),
          "What it costs: a guest session is neither signed nor encrypted; anyone on the LAN can "
          "read and change what passes."};
}

Paragraph SigningAdvice(const SmbClientFinding& client) {
  const std::string stop =
      PowerShellCommands(client)
          ? "Set-SmbClientConfiguration -RequireSecuritySignature $false (PowerShell)"
          : SetParameter("RequireSecuritySignature", '0');
  return {Joined({"This host requires every connection to be signed (", client.signingText.source,
                  "): an adapter that cannot sign is refused, and so are guest logons, whatever "
                  "their setting."}),
          Joined({"To stop requiring it, as administrator: ", stop, "."}),
          "What it costs: a host in the middle can then change what passes, on every server this "
          "host maps."};
}

}  // namespace

std::string ShareCheckText(const ShareFindings& findings) {
  if (!findings.examined) return {};
  std::string text = Joined({"Shares (names by the resolver; TCP 445 and 139 by connecting, ",
                             std::to_string(kSharePortWaitMs), " ms in all):\n"});
  if (findings.adapters.empty()) text += "  no adapter to check\n";
  for (const AdapterShareFinding& finding : findings.adapters)
    text += Joined({"  ", Shown(finding.adapter), ": ", NameText(finding), "; TCP 445 ",
                    PortText(finding.smbDirect), ", 139 ", PortText(finding.smbOverNetbios), "\n"});
  if (findings.notChecked > 0)
    text += Joined({"  and ", std::to_string(findings.notChecked), " more, not checked\n"});
  if (const auto& client = findings.client) {
    const std::pair<const char*, const SmbSetting*> settings[] = {
        {"SMB 1.0 client", &client->smb1Text},
        {"Guest logons without a password", &client->guestText},
        {"Signing of every connection", &client->signingText}};
    text += "This host's SMB client (registry, read only):\n";
    for (const auto& [what, setting] : settings)
      text += Joined({"  ", what, ": ", setting->value, " (", setting->source, ")\n"});
  }
  return text;
}

std::vector<Paragraph> ShareCheckDiagnosis(const ShareFindings& findings) {
  std::vector<Paragraph> diagnosis;
  for (const AdapterShareFinding& finding : findings.adapters) {
    const std::vector<Paragraph> more = AdapterDiagnosis(finding, findings);
    diagnosis.insert(diagnosis.end(), more.begin(), more.end());
  }
  if (!findings.client) return diagnosis;
  const SmbClientFinding& client = *findings.client;
  if (SmbOneMissing(findings)) diagnosis.push_back(SmbOneAdvice(client));
  if (!client.guestAllowed) diagnosis.push_back(GuestAdvice(client));
  if (client.signingRequired) diagnosis.push_back(SigningAdvice(client));
  return diagnosis;
}
