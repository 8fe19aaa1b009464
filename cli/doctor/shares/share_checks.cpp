/*
 * Checks the first kShareCheckedAdapters adapters. The names that pass ComputerNameRefusal go to
 * the resolver together, under one wait. Each address gets a 445 probe and a 139 probe, and all
 * the probes go out in one call. Answers come back by position and are placed through index lists:
 * namedAdapter for names, and 2i and 2i+1 for ports. resolveNames and probePorts are called
 * without a check; only readSmbClient may be unset.
 */
#include "cli/doctor/shares/share_checks.h"

#include <algorithm>

#include "drives/share_mapping.h"
#include "net/address_text.h"

NameAnswer AnswerFor(const AdapterShareFinding& finding) {
  if (!finding.nameRefusal.empty()) return NameAnswer::kNotAComputerName;
  // This is checked before the empty list because an unanswered name also has no addresses;
  // otherwise a timeout would read as a name that does not resolve.
  if (finding.nameUnanswered) return NameAnswer::kNoAnswer;
  if (finding.resolved.empty()) return NameAnswer::kUnresolved;
  AddressOctets own{};
  ParseAddressText(finding.adapter.ip.c_str(), own.data());
  return std::find(finding.resolved.begin(), finding.resolved.end(), own) != finding.resolved.end()
             ? NameAnswer::kAdapter
             : NameAnswer::kElsewhere;
}

ShareFindings ExamineShares(const std::vector<FoundAdapter>& adapters, const ShareReach& reach) {
  ShareFindings findings;
  findings.examined = true;
  const size_t checked = std::min(adapters.size(), kShareCheckedAdapters);
  findings.notChecked = adapters.size() - checked;
  // Sized once and filled in place: two probes an adapter, 445 then 139.
  findings.adapters.resize(checked);
  std::vector<PortProbe> probes(2 * checked);
  std::vector<std::string> names;
  std::vector<size_t> namedAdapter;  // the finding of each name
  for (size_t i = 0; i < checked; ++i) {
    AdapterShareFinding& finding = findings.adapters[i];
    finding.adapter = adapters[i];
    // A name that is no computer name is never mapped by name: it is not asked of the resolver
    // either, where it could be a query for any host on the internet.
    if (const auto refusal = ComputerNameRefusal(finding.adapter.name.c_str())) {
      finding.nameRefusal = *refusal;
    } else {
      names.push_back(finding.adapter.name);
      namedAdapter.push_back(i);
    }
    AddressOctets address{};
    ParseAddressText(finding.adapter.ip.c_str(), address.data());
    probes[2 * i] = {address, kSmbDirectPort};
    probes[2 * i + 1] = {address, kSmbOverNetbiosPort};
  }
  // The resolver is skipped when every name was refused or no adapter was checked.
  if (!names.empty()) {
    const NameAnswers answers = reach.resolveNames(names, kShareNameWaitMs);
    for (size_t k = 0; k < namedAdapter.size(); ++k) {
      AdapterShareFinding& finding = findings.adapters[namedAdapter[k]];
      // namedAdapter skips refused names. With adapter 1 refused, the names belong to adapters 0,
      // 2 and 3, and answers[1] belongs to adapter 2. A missing or empty answer marks the name
      // unanswered.
      if (k < answers.size() && answers[k])
        finding.resolved = *answers[k];
      else
        finding.nameUnanswered = true;
    }
  }
  if (!probes.empty()) {
    const std::vector<PortAnswer> answers = reach.probePorts(probes, kSharePortWaitMs);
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
