#pragma once
// doctor's look at the shares: for each of the first adapters it found, whether its name
// resolves here and to it, and whether its file-sharing ports accept a connection; and this
// host's SMB client (smb_client.h). The checks take the host's answers from ShareReach, which a
// test replaces.

#include <optional>
#include <string>
#include <vector>

#include "cli/doctor/shares/smb_client.h"
#include "cli/host/name_lookups.h"
#include "cli/host/share_reach.h"
#include "net/link_values.h"

// What doctor asks of the host for the shares: the first two always, the registry's reading
// where there is one (Windows).
struct ShareReach {
  // Every name at once, answered within waitMs in all (LookUpAllWithin).
  NameAnswers (*resolveNames)(const std::vector<std::string>& names, int waitMs);
  std::vector<PortAnswer> (*probePorts)(const std::vector<PortProbe>& probes, int waitMs);
  std::optional<SmbClientRegistry> (*readSmbClient)();
};

// Adapters beyond these are counted, not checked.
constexpr size_t kShareCheckedAdapters = 4;
// The wait for the resolver's answers for all the checked names together.
constexpr int kShareNameWaitMs = 3000;
// The wait for the ports of all the checked adapters together.
constexpr int kSharePortWaitMs = 1000;

enum class NameAnswer {
  kNotAComputerName,  // not mapped by name at all (the rule of share_mapping.h)
  kUnresolved,
  kNoAnswer,   // the resolver did not answer within kShareNameWaitMs
  kAdapter,    // among the addresses given is the adapter's
  kElsewhere,  // only other addresses
};

struct AdapterShareFinding {
  FoundAdapter adapter;
  std::string nameRefusal;  // why the name is no computer name; empty when it is one
  std::vector<AddressOctets> resolved;
  bool nameUnanswered = false;  // the resolver did not answer in time
  PortAnswer smbDirect = PortAnswer::kNotTried;
  PortAnswer smbOverNetbios = PortAnswer::kNotTried;
};

NameAnswer AnswerFor(const AdapterShareFinding& finding);

struct ShareFindings {
  bool examined = false;  // false where the host gave no way to check
  std::vector<AdapterShareFinding> adapters;
  size_t notChecked = 0;                   // adapters found beyond kShareCheckedAdapters
  std::optional<SmbClientFinding> client;  // Windows only
};

// Checks the first kShareCheckedAdapters of the adapters (the others are counted); a name that
// is no computer name is not given to the resolver. The caller gives only adapters that are
// what they claim as far as a search can tell (SharedAddressLog::Unambiguous): the checks send
// connections and name queries to what the adapters say.
ShareFindings ExamineShares(const std::vector<FoundAdapter>& adapters, const ShareReach& reach);
