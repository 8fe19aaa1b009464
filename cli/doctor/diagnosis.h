#pragma once
// What `dunmere-cli doctor` found, and the report it prints from it: plain text or JSON. Pure:
// the searches that fill DoctorFindings are in doctor.cpp.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/doctor/firewall/firewall.h"
#include "cli/doctor/paragraph.h"
#include "cli/doctor/shares/share_checks.h"
#include "cli/adapters/found_adapters.h"
#include "net/local_interfaces.h"
#include "cli/adapters/shared_addresses.h"

// One search from one interface.
struct SearchFinding {
  std::string target;   // "224.0.0.1" or the directed broadcast address
  FoundAdapters found;  // each with the interface's address as localAddress
  std::string failure;  // a request refused, or the endpoint not set up; empty when neither
  bool full = false;    // more adapters answered than `found` keeps
};

struct InterfaceFindings {
  LocalInterface local;
  SearchFinding byGroup;
  SearchFinding byBroadcast;
};

struct DoctorFindings {
  std::vector<InterfaceFindings> interfaces;
  // The address that the routing table picks for the group: where the window's search goes out.
  std::optional<AddressOctets> groupRoute;
  // Why port 13579 could not be bound; empty when it could. The searches then were not run.
  std::string portFailure;
  // The addresses at which adapters of several identities answered, and the identities that
  // answered at several addresses, over all the searches.
  std::vector<SharedAddress> sharedAddresses{};
  std::vector<SpreadIdentity> spreadIdentities{};
  // The addresses of the adapters above: doctor neither checks their shares nor advises a
  // command for them.
  std::set<std::string> ambiguousIps{};
  // What the host's firewall does with the adapters' replies (ExamineFirewall).
  FirewallFinding firewall{};
  // The receive buffer that the system granted the searches, as it tells it; 0: not told.
  int receiveBufferBytes = 0;
  // The programs besides doctor that hold the port (that refused the bind, or share it), as the
  // system names them (local bytes); empty when none or not told.
  std::string portSharers{};
  // The first adapters' names and SMB ports, and this host's SMB client.
  ShareFindings shares{};
};

// An adapter whose address lies outside the subnet of the interface that heard it (of those
// not in ambiguousIps).
struct ForeignAdapter {
  FoundAdapter adapter;
  LocalInterface heardOn;
};

std::vector<ForeignAdapter> ForeignAdapters(const DoctorFindings& findings);

// True when any search heard an adapter: doctor's exit status is 0 then.
bool AnyAdapterAnswered(const DoctorFindings& findings);

// What the findings mean and what to do, most useful first.
std::vector<Paragraph> Diagnosis(const DoctorFindings& findings);

// The report as text (as JSON: DoctorJson, cli/output/records.h).
std::string DoctorText(const DoctorFindings& findings);
