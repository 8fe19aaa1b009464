/*
 * Turns ShareFindings into report lines and advice. ShareCheckText gives one line per checked
 * adapter, with the name answer from AnswerFor and both port answers, then the SMB client's three
 * settings. ShareCheckDiagnosis first gives paragraphs of their own for names that would mislead a
 * mapping. Next come Trouble paragraphs, each listing once every adapter that shares a problem.
 * Last comes advice for each SMB client setting that stands in the way, every fix with its cost.
 */
#include "cli/doctor/shares/share_report.h"

#include <string_view>

#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"

namespace {

// The resolver's addresses shown in a line at most; JSON lists them all.
constexpr size_t kShownAddresses = 4;

// Shows up to kShownAddresses addresses, comma-separated; six addresses give the first four and "
// and 2 more".
std::string AddressesText(const std::vector<AddressOctets>& addresses) {
  std::string text;
  for (size_t i = 0; i < addresses.size() && i < kShownAddresses; ++i)
    text += (i ? ", " : "") + AddressString(addresses[i]);
  if (addresses.size() > kShownAddresses)
    text += Joined({" and ", std::to_string(addresses.size() - kShownAddresses), " more"});
  return text;
}

// kNotTried, and any value the switch does not name, both fall through to "not tried".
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

// map runs on Windows only, wherever doctor runs.
std::string MapByAddress(const FoundAdapter& adapter) {
  return Joined({"Map it by its address, on Windows: dunmere-cli map DRIVE ", adapter.ip,
                 " SHARE --by-address"});
}

// Returns false when there is no client finding, so a host whose client was not read is never told
// that SMB 1.0 is missing; kBuiltIn and kEnabled count as present.
bool SmbOneMissing(const ShareFindings& findings) {
  return findings.client && (findings.client->smb1 == Smb1Client::kDisabled ||
                             findings.client->smb1 == Smb1Client::kNotInstalled);
}

// What the name tells of one adapter, where it stands in the way of mapping by name (a name that
// does not resolve is told with the others, in ShareCheckDiagnosis).
void NameDiagnosis(const AdapterShareFinding& finding, std::vector<Paragraph>& diagnosis) {
  const FoundAdapter& adapter = finding.adapter;
  const std::string byAddress = MapByAddress(adapter);
  // Only a refused name and a name that resolves elsewhere get a paragraph of their own here.
  // Unresolved and unanswered names are gathered into Trouble paragraphs, and a name that resolves
  // to the adapter needs nothing.
  switch (AnswerFor(finding)) {
    case NameAnswer::kNotAComputerName:
      diagnosis.push_back({Joined({Shown(adapter), ": ", finding.nameRefusal,
                                   "; the window's Connect does not map it by name."}),
                           byAddress + "."});
      return;
    case NameAnswer::kElsewhere:
      diagnosis.push_back(
          {Joined({"The name ", QuotedText(adapter.name), " resolves here to ",
                   AddressesText(finding.resolved), ", not to the adapter at ", adapter.ip,
                   ": mapping by name would connect to that host and give it the share's "
                   "password."}),
           byAddress + "; the other address comes from the hosts file, WINS or DNS."});
      return;
    case NameAnswer::kUnresolved:
    case NameAnswer::kNoAnswer:
    case NameAnswer::kAdapter: return;
  }
}

// Wraps Shown in the finding-taking signature that Trouble::line needs.
std::string NameAndAddress(const AdapterShareFinding& finding) {
  return Shown(finding.adapter);
}

std::string AdapterPorts(const AdapterShareFinding& finding) {
  return Joined({Shown(finding.adapter), " (TCP 445 ", PortText(finding.smbDirect), ", 139 ",
                 PortText(finding.smbOverNetbios), ")"});
}

// A trouble of the adapters, told once: what it is, an adapter a line, what to do.
struct Trouble {
  const char* what;
  // Gives each adapter's line: NameAndAddress or AdapterPorts.
  std::string (*line)(const AdapterShareFinding& finding);
  const char* advice;
  // These point into ShareFindings::adapters and are filled while the diagnosis loops over it;
  // they are valid only while those findings live.
  std::vector<const AdapterShareFinding*> adapters{};
};

void Tell(const Trouble& trouble, std::vector<Paragraph>& diagnosis) {
  // A trouble with no adapters adds no paragraph at all.
  if (trouble.adapters.empty()) return;
  Paragraph paragraph = {trouble.what};
  for (const AdapterShareFinding* finding : trouble.adapters)
    paragraph.push_back(trouble.line(*finding));
  paragraph.push_back(trouble.advice);
  diagnosis.push_back(std::move(paragraph));
}

Paragraph SmbOneAdvice(const SmbClientFinding& client) {
  // Three fixes. Not installed from Windows 10 on: the optional feature. Not installed before
  // that: the driver first. Otherwise, when disabled: the sc.exe lines that restore MRxSmb10 as a
  // Workstation dependency and set its start. The cost line follows every one of them.
  const bool notInstalled = client.smb1 == Smb1Client::kNotInstalled;
  Paragraph paragraph = {
      Joined({"This host's SMB 1.0 client is ", client.smb1Text.value, " (", client.smb1Text.source,
              "): the shares of adapters that speak SMB 1.0 alone cannot be "
              "mapped (system error 53 or 67)."})};
  // An absent driver is installed, not started: sc.exe cannot start what is not there.
  if (notInstalled && client.build >= kBuildWindows10)
    paragraph.push_back(
        "To install it, as administrator in PowerShell: Enable-WindowsOptionalFeature -Online "
        "-FeatureName SMB1Protocol-Client (or Control Panel, \"Turn Windows features on or "
        "off\", \"SMB 1.0/CIFS File Sharing Support\", \"SMB 1.0/CIFS Client\"), then restart.");
  else if (notInstalled)
    paragraph.push_back(
        "Its driver must be installed first (\"Turn Windows features on or off\", \"SMB "
        "1.0/CIFS File Sharing Support\" where listed), then restart.");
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
  // A build of 0 (not told) falls below this, so the reg command is given instead.
  return client.build >= kBuildWindows8;
}

// reg's command that sets a Workstation parameter.
std::string SetParameter(const char* name, char value) {
  // value is one character taken as a one-letter string, so SetParameter("AllowInsecureGuestAuth",
  // '1') ends in "/v AllowInsecureGuestAuth /t REG_DWORD /d 1 /f".
  return Joined({"reg add \"HKLM\\", kWorkstationParametersKey, "\" /v ", name, " /t REG_DWORD /d ",
                 std::string_view(&value, 1), " /f"});
}

Paragraph GuestAdvice(const SmbClientFinding& client) {
  // Where the policy decides, only the policy is offered, because ReadSmbClient lets the policy
  // win over the parameter. Otherwise it offers PowerShell from Windows 8 on, and reg before that.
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
  // Offers PowerShell from Windows 8 on, else reg; ReadSmbClient reads signing from the
  // Workstation parameter only, so no policy is offered.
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
  // Returns an empty string, not a header, when the host gave no way to check.
  if (!findings.examined) return {};
  std::string text = Joined({"Shares (names by the resolver; TCP 445 and 139 by connecting, ",
                             std::to_string(kSharePortWaitMs), " ms in all):\n"});
  if (findings.adapters.empty()) text += "  no adapter to check\n";
  for (const AdapterShareFinding& finding : findings.adapters)
    text += Joined({"  ", Shown(finding.adapter), ": ", NameText(finding), "; TCP 445 ",
                    PortText(finding.smbDirect), ", 139 ", PortText(finding.smbOverNetbios), "\n"});
  // Adapters beyond kShareCheckedAdapters are only counted, in one line.
  if (findings.notChecked > 0)
    text += Joined({"  and ", std::to_string(findings.notChecked), " more, not checked\n"});
  if (const auto& client = findings.client) {
    // The three settings in the order shown, each with its value and where it was read.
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
  // This is false without a client finding: with no registry read, any 139-only adapter is listed,
  // with the generic advice below.
  const bool smb1There = findings.client && !SmbOneMissing(findings);
  Trouble unresolved{
      "The names of these adapters do not resolve here (another subnet, or NetBIOS "
      "over TCP/IP off): Connect and dunmere-cli map by name fail with system "
      "error 53:",
      NameAndAddress,
      "Map by the address, on Windows: dunmere-cli map DRIVE ADDR SHARE "
      "--by-address (the window maps by name only)."};
  Trouble unanswered{
      "The resolver gave no answer in time for the names of these adapters: Connect and "
      "dunmere-cli map by name wait as long, and may fail:",
      NameAndAddress,
      "Map by the address, on Windows: dunmere-cli map DRIVE ADDR SHARE --by-address; and "
      "check the DNS servers of this host."};
  Trouble noPort{
      "Neither SMB port of these adapters accepts a connection from here: none of "
      "their shares can be mapped from this host:",
      AdapterPorts,
      "Look for a firewall between here and the adapters, and check that they share "
      "their disks."};
  Trouble only139{
      "These adapters accept SMB on TCP 139 only, as devices that speak SMB 1.0 "
      "alone do:",
      NameAndAddress,
      findings.client ? "This host's SMB 1.0 client is missing, so Windows cannot map their "
                        "shares (below: what enables it)."
                      : "Windows maps their shares only with its SMB 1.0 client, which Windows "
                        "10 and 11 do not install by default."};
  for (const AdapterShareFinding& finding : findings.adapters) {
    // One adapter can land in both a name trouble and a port trouble.
    if (AnswerFor(finding) == NameAnswer::kUnresolved) unresolved.adapters.push_back(&finding);
    if (AnswerFor(finding) == NameAnswer::kNoAnswer) unanswered.adapters.push_back(&finding);
    NameDiagnosis(finding, diagnosis);
    const bool direct = finding.smbDirect == PortAnswer::kAccepts;
    const bool overNetbios = finding.smbOverNetbios == PortAnswer::kAccepts;
    // Anything but kAccepts on both ports (refuses, silent, not tried) counts as no port. 139
    // alone counts only when SMB 1.0 is not known to be there. An adapter that accepts on 445
    // raises no port trouble.
    if (!direct && !overNetbios)
      noPort.adapters.push_back(&finding);
    else if (overNetbios && !direct && !smb1There)
      only139.adapters.push_back(&finding);
  }
  // NameDiagnosis paragraphs were pushed during the loop, so they come first; the troubles follow
  // in this fixed order.
  for (const Trouble* trouble : {&unresolved, &unanswered, &noPort, &only139})
    Tell(*trouble, diagnosis);
  // Client advice is given only where the registry was read, and each of the three pieces is added
  // independently.
  if (!findings.client) return diagnosis;
  const SmbClientFinding& client = *findings.client;
  if (SmbOneMissing(findings)) diagnosis.push_back(SmbOneAdvice(client));
  if (!client.guestAllowed) diagnosis.push_back(GuestAdvice(client));
  if (client.signingRequired) diagnosis.push_back(SigningAdvice(client));
  return diagnosis;
}
