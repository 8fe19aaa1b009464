/*
 * Checks the first kShareCheckedAdapters adapters. Each name that passes ComputerNameRefusal goes
 * to the resolver one at a time. Each address gets a 445 probe and a 139 probe; all the probes go
 * out in one call, and their answers are matched back by position. The SMB client is read last. A
 * ShareReach call that is not set is skipped, and the findings it would fill keep their defaults.
 */
#include "cli/doctor/share_checks.h"

#include <algorithm>

#include "drives/share_mapping.h"
#include "net/address_text.h"

NameAnswer AnswerFor(const AdapterShareFinding& finding) {
  if (!finding.nameRefusal.empty()) return NameAnswer::kNotAComputerName;
  if (finding.resolved.empty()) return NameAnswer::kUnresolved;
  AddressOctets own{};
  ParseAddressText(finding.adapter.ip.c_str(), own.data());
  // The adapter's own address, parsed from its text, is looked for among the resolved ones; any
  // match gives kAdapter, even when other addresses sit beside it.
  return std::find(finding.resolved.begin(), finding.resolved.end(), own) != finding.resolved.end()
             ? NameAnswer::kAdapter
             : NameAnswer::kElsewhere;
}

ShareFindings ExamineShares(const std::vector<FoundAdapter>& adapters, const ShareReach& reach) {
  ShareFindings findings;
  findings.examined = true;
  const size_t checked = std::min(adapters.size(), kShareCheckedAdapters);
  findings.notChecked = adapters.size() - checked;
  std::vector<PortProbe> probes;
  for (size_t i = 0; i < checked; ++i) {
    AdapterShareFinding finding;
    finding.adapter = adapters[i];
    // A name that is no computer name is never mapped by name: it is not asked of the resolver
    // either, where it could be a query for any host on the internet.
    if (const auto refusal = ComputerNameRefusal(finding.adapter.name.c_str()))
      finding.nameRefusal = *refusal;
    else if (reach.resolveName)
      finding.resolved = reach.resolveName(finding.adapter.name.c_str());
    AddressOctets address{};
    ParseAddressText(finding.adapter.ip.c_str(), address.data());
    probes.push_back({address, kSmbDirectPort});
    probes.push_back({address, kSmbOverNetbiosPort});
    findings.adapters.push_back(finding);
  }
  if (reach.probePorts && !probes.empty()) {
    const std::vector<PortAnswer> answers = reach.probePorts(probes, kSharePortWaitMs);
    // Answers come in pairs by adapter index, so a shorter answer list leaves the later adapters
    // at their defaults.
    for (size_t i = 0; i < findings.adapters.size() && 2 * i + 1 < answers.size(); ++i) {
      findings.adapters[i].smbDirect = answers[2 * i];
      findings.adapters[i].smbOverNetbios = answers[2 * i + 1];
    }
  }
  if (reach.readSmbClient)
    if (const std::optional<SmbClientRegistry> registry = reach.readSmbClient())
      findings.client = ReadSmbClient(*registry);
  return findings;
}
