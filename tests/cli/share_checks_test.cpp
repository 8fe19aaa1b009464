// doctor's look at the shares, on values a test sets: the registry's settings of this host's SMB
// client as read, and the adapters' names and ports as a stand-in host answers them.
#include "cli/doctor/shares/share_checks.h"
#include "cli/doctor/shares/share_report.h"
#include "cli/host/name_lookups.h"
#include "cli/output/records.h"
#include "net/real_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins every line of every paragraph, each followed by a newline, so that a test can look for any
// phrase across paragraph breaks with find; an empty diagnosis joins to "".
std::string AllOf(const std::vector<Paragraph>& paragraphs) {
  std::string all;
  for (const Paragraph& p : paragraphs)
    for (const std::string& line : p) all += line + "\n";
  return all;
}

// Only the release fields are set here. Every other field keeps SmbClientRegistry's default, and
// each case then changes just the one it is about. An empty edition serves the cases where the
// edition plays no part.
SmbClientRegistry Release(uint32_t major, uint32_t build, const char* edition = "") {
  SmbClientRegistry registry;
  registry.majorVersion = major;
  registry.build = build;
  registry.edition = edition;
  return registry;
}

TEST(SmbClient, TheSmbOneClientByReleaseServiceAndDependency) {
  // The registries build on one another: stopped, then withoutDependency, then enabled, each copy
  // changing one field. Each case's source text can therefore name the single value that decided
  // it.
  SmbClientRegistry ninetyEight = Release(4, 1998);
  // A major version of 4 outside the NT family still counts as speaking SMB 1.0 only, the same as
  // XP's 5.
  ninetyEight.ntFamily = false;
  SmbClientRegistry stopped = Release(6, 7601);
  stopped.smb1Service = true;
  stopped.smb1Start = 4;
  SmbClientRegistry withoutDependency = stopped;
  // With Start set to 3, only the Workstation service's DependOnService list keeps the client off.
  // The list names MRxSmb20 but not the SMB 1.0 driver.
  withoutDependency.smb1Start = 3;
  withoutDependency.workstationDependsOn = std::vector<std::string>{"Bowser", "MRxSmb20", "NSI"};
  SmbClientRegistry enabled = withoutDependency;
  // The lower-case "mrxsmb10" counts as the dependency even though the source text spells it
  // MRxSmb10, so the match ignores case.
  enabled.workstationDependsOn = std::vector<std::string>{"Bowser", "mrxsmb10", "NSI"};
  SmbClientRegistry noStart = stopped;
  // The driver's key is there but its Start value is not. That reads as disabled, with a source of
  // its own, rather than as not installed.
  noStart.smb1Start.reset();
  const struct {
    const char* what;
    SmbClientRegistry registry;
    Smb1Client smb1;
    std::string source;
  } cases[] = {
      {"98", ninetyEight, Smb1Client::kBuiltIn, "Windows before Vista speaks SMB 1.0 only"},
      {"XP", Release(5, 2600), Smb1Client::kBuiltIn, "Windows before Vista speaks SMB 1.0 only"},
      {"10 without the feature", Release(6, 19045), Smb1Client::kNotInstalled,
       "HKLM\\SYSTEM\\CurrentControlSet\\Services\\mrxsmb10 is absent"},
      {"7, driver stopped", stopped, Smb1Client::kDisabled,
       "Start = 4 in HKLM\\SYSTEM\\CurrentControlSet\\Services\\mrxsmb10"},
      {"a driver without Start", noStart, Smb1Client::kDisabled,
       "HKLM\\SYSTEM\\CurrentControlSet\\Services\\mrxsmb10 has no Start value"},
      {"7, Workstation not depending on it", withoutDependency, Smb1Client::kDisabled,
       "MRxSmb10 is missing from DependOnService of "
       "HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation"},
      {"7, enabled (the dependency in any case)", enabled, Smb1Client::kEnabled,
       "Start = 3 in HKLM\\SYSTEM\\CurrentControlSet\\Services\\mrxsmb10, and MRxSmb10 is in "
       "DependOnService of HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation"},
  };
  // Each case checks both the state and the source text the report will quote; streaming c.what
  // names the failing case.
  for (const auto& c : cases) {
    const SmbClientFinding finding = ReadSmbClient(c.registry);
    EXPECT_EQ(finding.smb1, c.smb1) << c.what;
    EXPECT_EQ(finding.smb1Text.source, c.source) << c.what;
  }
}

TEST(SmbClient, GuestLogonsByPolicyThenParameterThenTheDefaultOfReleaseAndEdition) {
  SmbClientRegistry policyRefuses = Release(10, 19045, "Core");
  // Both values are set and disagree. The policy's 0 wins over the parameter's 1, so guest logons
  // are refused and guestByPolicy is true.
  policyRefuses.guestPolicy = 0;
  policyRefuses.guestParameter = 1;
  SmbClientRegistry parameterAllows = Release(10, 26100, "Enterprise");
  parameterAllows.guestParameter = 1;
  SmbClientRegistry noBuild = Release(10, 0);
  // Without a build, no release default can be chosen. The expected result is allowed, with the
  // source saying "build unknown".
  noBuild.build.reset();
  SmbClientRegistry parameterTwo = Release(10, 19045, "Enterprise");
  // A parameter of 2 shows that any nonzero value allows guest logons, not only 1.
  parameterTwo.guestParameter = 2;
  const struct {
    const char* what;
    SmbClientRegistry registry;
    bool allowed;
    bool byPolicy;
    std::string sourceStart;
  } cases[] = {
      {"the policy wins", policyRefuses, false, true,
       "policy AllowInsecureGuestAuth = 0 in "
       "HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\LanmanWorkstation"},
      {"the parameter where no policy is set", parameterAllows, true, false,
       "AllowInsecureGuestAuth = 1 in "
       "HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters"},
      {"Enterprise from 1709", Release(10, 16299, "Enterprise"), false, false,
       "not set; build 16299, EditionID Enterprise: the default of Enterprise"},
      {"Education", Release(10, 19045, "EducationN"), false, false, "not set; build 19045"},
      {"a server", Release(10, 17763, "ServerStandard"), false, false, "not set; build 17763"},
      {"Enterprise before 1709", Release(10, 15063, "Enterprise"), true, false,
       "not set; build 15063, EditionID Enterprise: the default of this release and edition"},
      {"Pro on 11 24H2", Release(10, 26100, "Professional"), false, false,
       "not set; build 26100, EditionID Professional: the default of Pro from Windows 11 24H2"},
      {"Pro on 11 23H2", Release(10, 22631, "Professional"), true, false, "not set; build 22631"},
      {"Home on 11 24H2", Release(10, 26100, "Core"), true, false, "not set; build 26100"},
      {"no build told", noBuild, true, false, "not set; build unknown"},
      {"any value but 0 allows", parameterTwo, true, false, "AllowInsecureGuestAuth = 2 in "},
  };
  for (const auto& c : cases) {
    const SmbClientFinding finding = ReadSmbClient(c.registry);
    EXPECT_EQ(finding.guestAllowed, c.allowed) << c.what;
    EXPECT_EQ(finding.guestByPolicy, c.byPolicy) << c.what;
    EXPECT_EQ(finding.guestText.value, c.allowed ? "allowed" : "refused") << c.what;
    // rfind(prefix, 0) == 0 is a prefix test, so a case can give just the leading part of the
    // source, e.g. "not set; build 19045", without the reasoning that may follow.
    EXPECT_EQ(finding.guestText.source.rfind(c.sourceStart, 0), 0u)
        << c.what << ": " << finding.guestText.source;
  }
}

// Each setting that stands in the way names its fix and what the fix costs; the commands are
// the ones the release has.
TEST(SmbClient, AdviceNamesTheFixOfTheReleaseAndItsCost) {
  // Build 26100 Professional with signing required. No SMB 1.0 service is set, so the client reads
  // as not installed, and guest logons fall to the release default of refused. The fixes expected
  // are the optional feature and the PowerShell commands, with no sc.exe.
  SmbClientRegistry eleven = Release(10, 26100, "Professional");
  eleven.requireSigning = 1;
  // A Windows 7 registry where all three settings are in the way: the driver is stopped, guest
  // logons are refused by the parameter, and signing is required. The fixes must be sc.exe and reg
  // add, never the feature name or PowerShell.
  SmbClientRegistry seven = Release(6, 7601, "Enterprise");
  seven.smb1Service = true;
  seven.smb1Start = 4;
  seven.guestParameter = 0;
  seven.requireSigning = 1;
  // This copy of seven clears each obstacle in turn (Start 2, the dependency listed, guests
  // allowed, no signing), so its diagnosis must be empty.
  SmbClientRegistry fine = seven;
  fine.smb1Start = 2;
  fine.workstationDependsOn = std::vector<std::string>{"MRxSmb10"};
  fine.guestParameter = 1;
  fine.requireSigning = 0;
  // On 7 with no SMB 1.0 service, the advice is to install the driver first, plus the registry fix
  // for guests. There is nothing to configure with sc.exe yet.
  SmbClientRegistry sevenWithoutDriver = Release(6, 7601, "Professional");
  sevenWithoutDriver.guestParameter = 0;
  // Build 9200 already has the SMB client's PowerShell commands, so they replace reg add for the
  // guest setting.
  SmbClientRegistry eight = Release(6, 9200, "Professional");
  eight.guestParameter = 0;
  // These fragments are shared by several notSaid lists, so each command family can be ruled out
  // by one word.
  const std::string sc = "sc.exe config";
  const std::string tenFeature = "SMB1Protocol-Client";
  const std::string powerShell = "Set-SmbClientConfiguration";
  const struct {
    const char* what;
    SmbClientRegistry registry;
    std::vector<std::string> said;
    std::vector<std::string> notSaid;
  } cases[] = {
      {"11 24H2",
       eleven,
       {"This host's SMB 1.0 client is not installed (HKLM\\SYSTEM\\CurrentControlSet\\Services\\"
        "mrxsmb10 is absent): the shares of adapters that speak SMB 1.0 alone cannot be mapped",
        "Enable-WindowsOptionalFeature -Online -FeatureName SMB1Protocol-Client",
        "What it costs: SMB 1.0 has no protection against a host in the middle",
        "This host refuses guest logons without a password over SMB 2 and later (not set; build "
        "26100, EditionID Professional",
        "fails with system error 1272",
        "Set-SmbClientConfiguration -EnableInsecureGuestLogons $true (PowerShell)",
        "What it costs: a guest session is neither signed nor encrypted",
        "Set-SmbClientConfiguration -RequireSecuritySignature $false (PowerShell)"},
       {sc}},
      {"7",
       seven,
       {"This host's SMB 1.0 client is disabled",
        "sc.exe config lanmanworkstation depend= bowser/mrxsmb10/mrxsmb20/nsi and sc.exe config "
        "mrxsmb10 start= auto",
        "reg add \"HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters\" /v "
        "AllowInsecureGuestAuth /t REG_DWORD /d 1 /f",
        "reg add \"HKLM\\SYSTEM\\CurrentControlSet\\Services\\LanmanWorkstation\\Parameters\" /v "
        "RequireSecuritySignature /t REG_DWORD /d 0 /f",
        "an adapter that cannot sign is refused, and so are guest logons"},
       {tenFeature, powerShell}},
      {"7 without the driver: installed, not started",
       sevenWithoutDriver,
       {"This host's SMB 1.0 client is not installed",
        "Its driver must be installed first (\"Turn Windows features on or off\"",
        "AllowInsecureGuestAuth /t REG_DWORD /d 1 /f"},
       {sc, tenFeature, powerShell}},
      {"8 (build 9200) has the SMB client's PowerShell commands",
       eight,
       {"Its driver must be installed",
        "Set-SmbClientConfiguration -EnableInsecureGuestLogons $true (PowerShell)"},
       {sc, tenFeature, "reg add"}},
      {"nothing in the way", fine, {}, {}},
  };
  for (const auto& c : cases) {
    ShareFindings findings;
    findings.examined = true;
    findings.client = ReadSmbClient(c.registry);
    // The diagnosis is searched as one text: every said part must appear and every notSaid part
    // must not. The message shows the whole text when either check fails.
    const std::string said = AllOf(ShareCheckDiagnosis(findings));
    for (const std::string& part : c.said)
      EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << part << "\n" << said;
    for (const std::string& part : c.notSaid)
      EXPECT_EQ(said.find(part), std::string::npos) << c.what << ": " << part << "\n" << said;
    // The case with no parts to find must produce no diagnosis at all, not merely one that lacks
    // some phrase.
    if (c.said.empty()) {
      EXPECT_EQ(said, "") << c.what;
    }
  }
}

// The stand-in host: names from a table, ports as the probes' order tells, and a count of what
// was asked.
std::vector<std::string> resolverAsked;
// Unlike resolverAsked, which gathers names until a test clears it, portsAsked is replaced by each
// call with the latest probe list.
std::vector<PortProbe> portsAsked;

std::vector<AddressOctets> ResolveFromTable(const char* name) {
  resolverAsked.push_back(name);
  if (std::string(name) == "NAS") return {{10, 213, 1, 20}};
  if (std::string(name) == "MOVED")
    return {{10, 213, 1, 99}, {10, 213, 1, 98}, {10, 213, 1, 97}, {10, 213, 1, 96}};
  return {};
}

// The table's names asked all at once, as the host's resolver is; "SILENT" gets no answer.
NameAnswers ResolveAllFromTable(const std::vector<std::string>& names, int waitMs) {
  // The check fails if the examination passes any wait other than kShareNameWaitMs.
  EXPECT_EQ(waitMs, kShareNameWaitMs);
  NameAnswers answers;
  for (const std::string& name : names) {
    // SILENT gets an empty optional, which is no answer in time. Every other name gets the table's
    // list, which may be empty.
    if (name == "SILENT")
      answers.emplace_back();
    else
      answers.emplace_back(ResolveFromTable(name.c_str()));
  }
  return answers;
}

std::vector<PortAnswer> AnswerByPort(const std::vector<PortProbe>& probes, int waitMs) {
  EXPECT_EQ(waitMs, kSharePortWaitMs);
  portsAsked = probes;
  std::vector<PortAnswer> answers;
  for (const PortProbe& probe : probes)
    answers.push_back(probe.address[3] == 20   ? PortAnswer::kAccepts
                      : probe.port == 139      ? PortAnswer::kAccepts
                      : probe.address[3] == 22 ? PortAnswer::kSilent
                                               : PortAnswer::kRefuses);
  return answers;
}

// Only the name and the address vary between adapters; every other field is fixed.
FoundAdapter Adapter(const std::string& name, const std::string& ip) {
  return {name, ip, "255.255.255.0", "10.213.1.254", false, {2, 0, 0x5e, 0x10, 0, 1}, ""};
}

// Six adapters are found, but only kShareCheckedAdapters (the four in expected) are checked. The
// fourth is named by an address, so it is never sent to the resolver and reads as
// kNotAComputerName.
TEST(ShareChecks, TheFirstAdaptersAreCheckedAndNoNonNameIsResolved) {
  resolverAsked.clear();
  const std::vector<FoundAdapter> adapters = {
      Adapter("NAS", "10.213.1.20"),   Adapter("MOVED", "10.213.1.21"),
      Adapter("LOST", "10.213.1.22"),  Adapter("203.0.113.7", "10.213.1.23"),
      Adapter("FIFTH", "10.213.1.24"), Adapter("SIXTH", "10.213.1.25")};
  const ShareReach reach{ResolveAllFromTable, AnswerByPort, nullptr};
  const ShareFindings findings = ExamineShares(adapters, reach);
  ASSERT_EQ(findings.adapters.size(), kShareCheckedAdapters);
  EXPECT_EQ(findings.notChecked, 2u);
  EXPECT_EQ(resolverAsked, (std::vector<std::string>{"NAS", "MOVED", "LOST"}));
  // There are eight probes, two for each checked adapter in adapter order, the second going to the
  // NetBIOS port. Index 6 is the first probe of the fourth adapter at .23, and index 7 is its 139
  // probe.
  ASSERT_EQ(portsAsked.size(), 8u);
  EXPECT_EQ(portsAsked[6].address, (AddressOctets{10, 213, 1, 23}));
  EXPECT_EQ(portsAsked[7].port, kSmbOverNetbiosPort);
  const struct {
    NameAnswer name;
    PortAnswer direct, overNetbios;
  } expected[] = {
      {NameAnswer::kAdapter, PortAnswer::kAccepts, PortAnswer::kAccepts},
      {NameAnswer::kElsewhere, PortAnswer::kRefuses, PortAnswer::kAccepts},
      {NameAnswer::kUnresolved, PortAnswer::kSilent, PortAnswer::kAccepts},
      {NameAnswer::kNotAComputerName, PortAnswer::kRefuses, PortAnswer::kAccepts},
  };
  // NAS resolves to its own address and accepts on both ports. MOVED resolves elsewhere and
  // refuses 445. LOST resolves to nothing and is silent on 445. All four accept on 139.
  for (size_t i = 0; i < kShareCheckedAdapters; ++i) {
    EXPECT_EQ(AnswerFor(findings.adapters[i]), expected[i].name) << i;
    EXPECT_EQ(findings.adapters[i].smbDirect, expected[i].direct) << i;
    EXPECT_EQ(findings.adapters[i].smbOverNetbios, expected[i].overNetbios) << i;
  }
  const std::string text = ShareCheckText(findings);
  // Four addresses are all shown, with no "and 0 more".
  EXPECT_NE(text.find("  \"MOVED\" at 10.213.1.21: the name resolves to 10.213.1.99, "
                      "10.213.1.98, 10.213.1.97, 10.213.1.96, not to the adapter; TCP 445 "
                      "refuses, 139 accepts a connection\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  and 2 more, not checked\n"), std::string::npos) << text;
  // No client was read, so the text has no registry section and the JSON gives null for the
  // client.
  EXPECT_EQ(text.find("SMB client (registry"), std::string::npos) << text;
  EXPECT_NE(Json(ShareCheckOutput(findings)).find("\"notChecked\": 2, \"client\": null}"),
            std::string::npos);
  // Without the host's client read, adapters on 139 alone are a word on Windows in general,
  // told once for the three, an adapter a line.
  const std::string said = AllOf(ShareCheckDiagnosis(findings));
  // With no client read, the three adapters reached on 139 alone are grouped under one general
  // note about Windows, one line each.
  EXPECT_NE(said.find("These adapters accept SMB on TCP 139 only, as devices that speak SMB 1.0 "
                      "alone do:\n\"MOVED\" at 10.213.1.21\n\"LOST\" at 10.213.1.22\n"
                      "\"203.0.113.7\" at 10.213.1.23\nWindows maps their shares only with its "
                      "SMB 1.0 client"),
            std::string::npos)
      << said;
  // Only the adapter named by an address is told to be mapped by that address.
  EXPECT_NE(said.find("Map it by its address, on Windows: dunmere-cli map DRIVE 10.213.1.23 "
                      "SHARE --by-address."),
            std::string::npos)
      << said;
}

// A trouble that several adapters share is told once: what it is, an adapter a line, what to do.
TEST(ShareChecks, ATroubleOfSeveralAdaptersIsToldOnce) {
  ShareFindings findings;
  findings.examined = true;
  for (const char* ip : {"10.213.1.30", "10.213.1.31", "10.213.1.32", "10.213.1.33"})
    findings.adapters.push_back({Adapter(std::string("NAS-") + (ip + 9), ip),
                                 "",
                                 {},
                                 false,
                                 PortAnswer::kSilent,
                                 PortAnswer::kSilent});
  const std::vector<Paragraph> diagnosis = ShareCheckDiagnosis(findings);
  // There are two paragraphs, one for the names and one for the ports. The second holds a header,
  // one line for each of the four adapters, and the advice, six lines in all.
  ASSERT_EQ(diagnosis.size(), 2u) << AllOf(diagnosis);
  EXPECT_EQ(diagnosis[0],
            (Paragraph{"The names of these adapters do not resolve here (another subnet, or "
                       "NetBIOS over TCP/IP off): Connect and dunmere-cli map by name fail with system "
                       "error 53:",
                       "\"NAS-30\" at 10.213.1.30", "\"NAS-31\" at 10.213.1.31",
                       "\"NAS-32\" at 10.213.1.32", "\"NAS-33\" at 10.213.1.33",
                       "Map by the address, on Windows: dunmere-cli map DRIVE ADDR SHARE "
                       "--by-address (the window maps by name only)."}));
  ASSERT_EQ(diagnosis[1].size(), 6u);
  EXPECT_EQ(diagnosis[1][0],
            "Neither SMB port of these adapters accepts a connection from here: none of their "
            "shares can be mapped from this host:");
  EXPECT_EQ(diagnosis[1][4],
            "\"NAS-33\" at 10.213.1.33 (TCP 445 no answer in 1000 ms, 139 no answer in 1000 ms)");
  // Only the beginning of the closing advice is fixed here.
  EXPECT_EQ(diagnosis[1][5].rfind("Look for a firewall between here and the adapters", 0), 0u);
}

// A name that the resolver does not answer in time: said so, with the map by address.
TEST(ShareChecks, ANameWithoutAnAnswerInTimeIsToldApart) {
  // SILENT gets no answer, which is kNoAnswer. NAS sits at .21 but resolves to .20, which is
  // kElsewhere.
  const ShareReach reach{ResolveAllFromTable, AnswerByPort, nullptr};
  const ShareFindings findings =
      ExamineShares({Adapter("SILENT", "10.213.1.20"), Adapter("NAS", "10.213.1.21")}, reach);
  ASSERT_EQ(findings.adapters.size(), 2u);
  EXPECT_EQ(AnswerFor(findings.adapters[0]), NameAnswer::kNoAnswer);
  EXPECT_EQ(AnswerFor(findings.adapters[1]), NameAnswer::kElsewhere);
  EXPECT_NE(ShareCheckText(findings).find(
                "  \"SILENT\" at 10.213.1.20: the resolver gave no answer in 3 s; TCP 445"),
            std::string::npos)
      << ShareCheckText(findings);
  EXPECT_NE(AllOf(ShareCheckDiagnosis(findings))
                .find("The resolver gave no answer in time for the names of these adapters: "
                      "Connect and dunmere-cli map by name wait as long, and may fail:\n"
                      "\"SILENT\" at 10.213.1.20\n"),
            std::string::npos)
      << AllOf(ShareCheckDiagnosis(findings));
  EXPECT_NE(Json(ShareCheckOutput(findings)).find("\"name\": \"noAnswer\""), std::string::npos);
}

// A resolver that never answers some names: the others' answers come back, the lookups end
// together at one deadline, not one after another.
std::vector<AddressOctets> NeverForHang(const char* name) {
  // Names that start with HANG never return, so only LookUpAllWithin's deadline can end them.
  if (std::string(name).rfind("HANG", 0) == 0)
    for (;;) PauseMilliseconds(3600 * 1000);
  // Slow, but within the wait: answered all the same.
  PauseMilliseconds(100);
  return {{10, 0, 0, uint8_t(std::string(name).size())}};
}

TEST(NameLookups, AllEndUnderOneDeadlineWhateverTheResolverDoes) {
  const std::vector<std::string> names = {"HANG1", "NAS", "HANG2", "HANG3", "LOBBY-1", "HANG4"};
  const int64_t started = MonotonicMilliseconds();
  // All six lookups share one deadline of 1000 ms.
  const NameAnswers answers = LookUpAllWithin(names, NeverForHang, 1000);
  const int64_t tookMs = MonotonicMilliseconds() - started;
  ASSERT_EQ(answers.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].rfind("HANG", 0) == 0) {
      EXPECT_FALSE(answers[i]) << names[i];
    } else {
      ASSERT_TRUE(answers[i]) << names[i];
      EXPECT_EQ(*answers[i], (std::vector<AddressOctets>{{10, 0, 0, uint8_t(names[i].size())}}));
    }
  }
  // One deadline for all: four hanging names cost no more than one, with room for a slow host.
  EXPECT_GE(tookMs, 900);
  // Four hanging names waited out one after another would take at least 4000 ms. Staying under
  // that shows they share the deadline, while the 900 ms floor shows it was waited for.
  EXPECT_LT(tookMs, 4000);
  // Nothing hangs: no wait at all once every name has its answer.
  const int64_t again = MonotonicMilliseconds();
  // The deadline is 60000 ms, but both names answer in about 100 ms. Ending well under 30000 shows
  // the call returns once all names have answered rather than at the deadline.
  EXPECT_TRUE(LookUpAllWithin({"NAS", "LOBBY-1"}, NeverForHang, 60000)[1]);
  EXPECT_LT(MonotonicMilliseconds() - again, 30000);
}

// A host whose SMB 1.0 client is there says nothing of an adapter on 139 alone.
TEST(ShareChecks, AnAdapterOnNetbiosAloneIsNoTroubleWhereSmbOneIsThere) {
  const ShareReach reach{ResolveAllFromTable, AnswerByPort, nullptr};
  ShareFindings findings = ExamineShares({Adapter("NAS", "10.213.1.21")}, reach);
  // The table puts NAS at .20. Setting its resolved address to its own leaves only the port
  // trouble: .21 refuses 445 and accepts 139.
  findings.adapters[0].resolved = {{10, 213, 1, 21}};
  // XP's built-in SMB 1.0 client reaches an adapter on 139, so nothing is said.
  findings.client = ReadSmbClient(Release(5, 2600));
  EXPECT_EQ(AllOf(ShareCheckDiagnosis(findings)), "");
  // Build 19045 Core has no mrxsmb10 service, so the same adapter is now reported with the client
  // missing.
  findings.client = ReadSmbClient(Release(10, 19045, "Core"));
  EXPECT_NE(AllOf(ShareCheckDiagnosis(findings))
                .find("These adapters accept SMB on TCP 139 only, as devices that speak SMB 1.0 "
                      "alone do:\n\"NAS\" at 10.213.1.21\nThis host's SMB 1.0 client is missing, "
                      "so Windows cannot map their shares"),
            std::string::npos);
}

}  // namespace
