/*
 * Reads the SMB client's registry values into three settings, each with a value and its source.
 * SMB 1.0 presence comes from the OS family, the version, the service key, Start and the
 * Workstation's dependencies. Guest logons come from the policy, then the parameter, then the
 * release and edition defaults. Signing comes from RequireSecuritySignature. ReadSmbClient calls
 * the helpers, which report their decision through out-parameters alongside the text.
 */
#include "cli/doctor/shares/smb_client.h"

#include <algorithm>

#include "cli/output/report.h"

const char kReleaseKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char kSmb1ServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\mrxsmb10";
const char kWorkstationKey[] = "SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation";
const char kWorkstationParametersKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters";
const char kWorkstationPolicyKey[] = "SOFTWARE\\Policies\\Microsoft\\Windows\\LanmanWorkstation";

namespace {

// Service names compare without regard to case, in ASCII.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Requires equal length and the same letters ignoring ASCII case, so "mrxsmb10" matches
// "MRxSmb10".
bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string ValueText(const char* name, uint32_t value, const char* key) {
  return Joined({name, " = ", std::to_string(value), " in HKLM\\", key});
}

// Decides in order. The 95 family, or a major version below 6, is built in. No service key is not
// installed. A Start of 4 or more is disabled. A Start below 4 without MRxSmb10 among the
// Workstation's dependencies is disabled. Anything else is enabled.
SmbSetting Smb1Text(const SmbClientRegistry& registry, Smb1Client& smb1) {
  const std::string service = Joined({"HKLM\\", kSmb1ServiceKey});
  if (!registry.ntFamily || registry.majorVersion < 6) {
    smb1 = Smb1Client::kBuiltIn;
    return {"always there", "Windows before Vista speaks SMB 1.0 only"};
  }
  if (!registry.smb1Service) {
    smb1 = Smb1Client::kNotInstalled;
    return {"not installed", service + " is absent"};
  }
  // An absent Start counts as 4, so it lands in disabled, with its own source text.
  const uint32_t start = registry.smb1Start.value_or(4);
  if (start >= 4) {
    smb1 = Smb1Client::kDisabled;
    return {"disabled", registry.smb1Start ? ValueText("Start", start, kSmb1ServiceKey)
                                           : service + " has no Start value"};
  }
  const std::vector<std::string> none;
  // An absent DependOnService reads as an empty list, hence disabled.
  const std::vector<std::string>& depends = registry.workstationDependsOn.value_or(none);
  const bool loaded = std::any_of(depends.begin(), depends.end(), [](const std::string& name) {
    return SameLetters(name, "MRxSmb10");
  });
  const std::string dependency = Joined({"DependOnService of HKLM\\", kWorkstationKey});
  if (!loaded) {
    smb1 = Smb1Client::kDisabled;
    return {"disabled", "MRxSmb10 is missing from " + dependency};
  }
  smb1 = Smb1Client::kEnabled;
  return {"enabled", Joined({ValueText("Start", start, kSmb1ServiceKey), ", and MRxSmb10 is in ",
                             dependency})};
}

// What a release and edition do when neither the policy nor the parameter is set.
SmbSetting GuestDefault(const SmbClientRegistry& registry, bool& allowed) {
  // An unknown build is 0, below every threshold, so it falls to allowed whatever the edition.
  const uint32_t build = registry.build.value_or(0);
  const std::string& edition = registry.edition;
  const std::string shown =
      "not set; build " + (registry.build ? std::to_string(build) : std::string("unknown")) +
      (edition.empty() ? std::string() : ", EditionID " + EscapedText(edition));
  allowed = false;
  // Enterprise and Education match anywhere in EditionID; Server and Professional match only at
  // its start. Build 26100 Professional is refused, and build 22631 Professional is allowed.
  if (build >= kBuildWindows10_1709 &&
      (Contains(edition, "Enterprise") || Contains(edition, "Education") ||
       edition.compare(0, 6, "Server") == 0))
    return {"refused", shown +
                           ": the default of Enterprise, Education and Server from Windows 10 "
                           "1709 on"};
  if (build >= kBuildWindows11_24H2 && edition.compare(0, 12, "Professional") == 0)
    return {"refused", shown + ": the default of Pro from Windows 11 24H2 on"};
  allowed = true;
  return {"allowed", shown + ": the default of this release and edition"};
}

}  // namespace

SmbClientFinding ReadSmbClient(const SmbClientRegistry& registry) {
  SmbClientFinding finding;
  finding.smb1Text = Smb1Text(registry, finding.smb1);
  finding.build = registry.build.value_or(0);
  // The 95 family stops here with fixed texts; guestAllowed keeps its default of true and
  // signingRequired its default of false.
  if (!registry.ntFamily) {
    finding.guestText = {"allowed", "the Windows 95 family has no such setting"};
    finding.signingText = {"not required", "the Windows 95 family has no such setting"};
    return finding;
  }
  // The policy wins over the Workstation's parameter.
  const bool byPolicy = registry.guestPolicy.has_value();
  // A policy value that is present decides, even when it is 0: policy 0 with parameter 1 gives
  // refused, by policy.
  if (const std::optional<uint32_t> guest =
          byPolicy ? registry.guestPolicy : registry.guestParameter) {
    finding.guestAllowed = *guest != 0;
    finding.guestByPolicy = byPolicy;
    finding.guestText = {
        finding.guestAllowed ? "allowed" : "refused",
        Joined({byPolicy ? "policy " : "",
                ValueText("AllowInsecureGuestAuth", *guest,
                          byPolicy ? kWorkstationPolicyKey : kWorkstationParametersKey)})};
  } else {
    finding.guestText = GuestDefault(registry, finding.guestAllowed);
  }
  // An absent value reads as 0, not required; any nonzero value requires signing.
  finding.signingRequired = registry.requireSigning.value_or(0) != 0;
  finding.signingText = {
      finding.signingRequired ? "required" : "not required",
      registry.requireSigning
          ? ValueText("RequireSecuritySignature", *registry.requireSigning,
                      kWorkstationParametersKey)
          : Joined({"RequireSecuritySignature not set in HKLM\\", kWorkstationParametersKey})};
  return finding;
}
