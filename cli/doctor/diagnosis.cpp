/*
 * Builds doctor's readable report from the findings. Small helpers format interfaces, counts and
 * lists of adapters, and produce the commands the advice suggests. ForeignAdapters picks out the
 * adapters outside the subnet of the interface that heard them. Diagnosis orders every finding
 * into paragraphs, each a list of lines. DoctorText writes the interfaces, port, buffer, firewall,
 * searches and shares, then the diagnosis, with the first line of each paragraph bulleted.
 */
#include "cli/doctor/diagnosis.h"

#include <algorithm>
#include <unordered_set>

#include "cli/doctor/shares/share_report.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"
#include "net/address_text.h"
#include "net/endpoint.h"
#include "net/protocol.h"

namespace {

std::string Describe(const LocalInterface& local) {
  return EscapedText(local.name) + " (" + AddressString(local.address) + ")";
}

std::string CountOf(size_t count) {
  // Only a count of exactly one is written in the singular; zero reads "0 adapters".
  return count == 1 ? "1 adapter" : std::to_string(count) + " adapters";
}

// The adapters a search lists a line each, at most; the count of the rest follows.
constexpr size_t kListedPerSearch = 10;
// The bytes of a name in a search's list, so that its line stays short.
constexpr size_t kListedNameLimit = 40;

// A search's line with the count of what it found, then the adapters a line each.
std::string FoundText(const SearchFinding& search) {
  // With 13 adapters found, for example, ten lines are listed and then "and 3 more".
  if (search.found.empty()) return "no adapter\n";
  std::string text = CountOf(search.found.size()) + "\n";
  for (size_t i = 0; i < search.found.size() && i < kListedPerSearch; ++i) {
    const FoundAdapter& adapter = search.found[i];
    text += Joined({"    ", QuotedText(adapter.name, kListedNameLimit), " ", adapter.ip, " (",
                    IdentityText(adapter.identity), ")\n"});
  }
  if (search.found.size() > kListedPerSearch)
    text += "    and " + std::to_string(search.found.size() - kListedPerSearch) +
            " more (doctor --json lists them all)\n";
  return text;
}

const LocalInterface* GroupRouteInterface(const DoctorFindings& findings) {
  // Without a known route, or when no interface has the route's source address, there is no routed
  // interface.
  for (const InterfaceFindings& checked : findings.interfaces)
    if (findings.groupRoute && checked.local.address == *findings.groupRoute) return &checked.local;
  return nullptr;
}

AddressOctets OctetsOfText(const std::string& text) {
  AddressOctets octets{};
  // Text that does not parse leaves the octets value-initialized.
  ParseAddressText(text.c_str(), octets.data());
  return octets;
}

// Advice for this many adapters outside their subnet at most, a line each; the JSON lists them
// all.
constexpr size_t kForeignAdviceLimit = 10;

// The command that moves an adapter (ADDR for several) into the subnet of the interface.
std::string MoveCommand(const std::string& ip, const LocalInterface& local) {
  const std::string network = NetworkText(NetworkOf(local.address, local.netmask));
  // The netmask and the --bind address come from the interface; the new address and the router are
  // left for the person to fill in.
  return Joined({"dunmere-cli static ", ip, " --ip <a free address in ", network, "> --netmask ",
                 AddressString(local.netmask), " --gateway <the router of ", network, "> --bind ",
                 AddressString(local.address)});
}

// The adapters outside the subnet of one interface that heard them ([first, end), which
// ForeignAdapters lists together), a line each, and the command that moves one.
Paragraph ForeignAdvice(const ForeignAdapter* first, const ForeignAdapter* end) {
  // Every entry in the range shares the interface of the first, which ForeignAdapters ensures; the
  // range must not be empty.
  const LocalInterface& local = first->heardOn;
  const size_t count = size_t(end - first);
  Paragraph paragraph = {
      "Outside the subnet " + NetworkText(NetworkOf(local.address, local.netmask)) + " of " +
      Describe(local) + ", where the window disables Connect, Disconnect and Configuration:"};
  for (size_t i = 0; i < count && i < kForeignAdviceLimit; ++i)
    paragraph.push_back(QuotedText(first[i].adapter.name) + " at " + first[i].adapter.ip);
  if (count > kForeignAdviceLimit)
    paragraph.push_back("and " + std::to_string(count - kForeignAdviceLimit) +
                        " more (doctor --json lists them all)");
  paragraph.push_back("To move one into the subnet: " +
                      MoveCommand(count == 1 ? first->adapter.ip : "ADDR", local));
  return paragraph;
}

// The interface that the group's route belongs on: the first whose searches heard adapters, or
// the only one; none when that cannot be told.
const LocalInterface* AdaptersInterface(const DoctorFindings& findings) {
  for (const InterfaceFindings& checked : findings.interfaces)
    if (!checked.byGroup.found.empty() || !checked.byBroadcast.found.empty()) return &checked.local;
  return findings.interfaces.size() == 1 ? &findings.interfaces.front().local : nullptr;
}

// The system's command that routes the group to an interface, run as administrator.
std::string GroupRouteCommand(const LocalInterface* local) {
#ifdef _WIN32
  // On Windows the route names the interface's address; elsewhere it names the device. Each falls
  // back to a placeholder when no interface is known.
  return "route add 224.0.0.0 mask 240.0.0.0 " +
         (local ? AddressString(local->address) : std::string("<the interface's address>"));
#else
  return "ip route add 224.0.0.0/4 dev " +
         (local ? EscapedText(local->name) : std::string("IFACE"));
#endif
}

std::string PortSharedText(const std::string& sharers) {
  return "also held by " + EscapedText(sharers) +
         ": replies to this host's address reach only one of them";
}

// After a warning of adapters that a search cannot tell apart from a host posing as them.
constexpr char kNotExamined[] =
    "doctor checks none of their shares and advises nothing for them: what they say may be a "
    "LAN host's choice.";

// The causes of silence, most likely first, each on lines of its own: what it is, then what to
// try or run.
Paragraph NothingAnswered(const FirewallFinding& firewall) {
  std::vector<std::vector<std::string>> causes = {
      {"the LAN filters multicast and broadcasts (switches with IGMP snooping, Wi-Fi access "
       "points):",
       "    try dunmere-cli search --sweep, which sends to every address of the local subnets",
       "    (where multicast is dropped both ways, only adapters that answer this host's address "
       "can be found)"},
      {"the adapters are off, or on another link than this host's interfaces;",
       "    an adapter on a known network behind a router: dunmere-cli search --sweep "
       "A.B.C.D/24"}};
  const std::vector<std::string> firewallCause = FirewallCause(firewall);
  // A firewall cause, when there is one, is numbered first, ahead of the two fixed causes.
  if (!firewallCause.empty()) causes.insert(causes.begin(), firewallCause);
  Paragraph paragraph = {"No adapter answered any search. The likely causes, most likely first:"};
  for (size_t i = 0; i < causes.size(); ++i) {
    std::vector<std::string>& cause = causes[i];
    // Each cause's first line gets its number, and its last line ends with ";", or "." for the
    // final cause; with a firewall cause present, the causes run from (1) to (3).
    cause.front() = "(" + std::to_string(i + 1) + ") " + cause.front();
    cause.back() += i + 1 < causes.size() ? ";" : ".";
    paragraph.insert(paragraph.end(), cause.begin(), cause.end());
  }
  return paragraph;
}

}  // namespace

std::vector<ForeignAdapter> ForeignAdapters(const DoctorFindings& findings) {
  std::vector<ForeignAdapter> foreign;
  std::unordered_set<std::string> listed;
  // Interfaces are walked in order, so the entries of each interface come out together, which the
  // grouping in Diagnosis needs.
  for (const InterfaceFindings& checked : findings.interfaces) {
    const Ipv4Network subnet = NetworkOf(checked.local.address, checked.local.netmask);
    for (const SearchFinding* search : {&checked.byGroup, &checked.byBroadcast}) {
      for (const FoundAdapter& adapter : search->found) {
        // An address already listed under an earlier interface or search is skipped, and so is an
        // ambiguous one, so each address appears once at most.
        if (!NetworkHolds(subnet, OctetsOfText(adapter.ip)) &&
            !findings.ambiguousIps.count(adapter.ip) && listed.insert(adapter.ip).second)
          foreign.push_back({adapter, checked.local});
      }
    }
  }
  return foreign;
}

bool AnyAdapterAnswered(const DoctorFindings& findings) {
  return std::any_of(findings.interfaces.begin(), findings.interfaces.end(),
                     [](const InterfaceFindings& checked) {
                       return !checked.byGroup.found.empty() || !checked.byBroadcast.found.empty();
                     });
}

std::vector<Paragraph> Diagnosis(const DoctorFindings& findings) {
  const std::string port = "UDP port " + std::to_string(kAdapterPort);
  // Port failures and a missing interface each return a single paragraph at once, with nothing
  // else diagnosed; a failure whose holders are known names them.
  if (!findings.portFailure.empty() && !findings.portSharers.empty())
    return {{port + " is held by " + EscapedText(findings.portSharers) +
             ": close it, then run doctor again."}};
  if (!findings.portFailure.empty())
    return {{port + " cannot be bound: close the program that holds it, then run doctor again."}};
  if (findings.interfaces.empty())
    return {
        {"No IPv4 interface is up apart from loopback: connect this host to the adapters' "
         "LAN."}};

  // Otherwise paragraphs follow in a fixed order: port sharers, the group's route, each
  // interface's send failures, full lists and search results, shared addresses, spread identities,
  // foreign adapters, shares, and finally the silence causes.
  std::vector<Paragraph> diagnosis;
  const LocalInterface* routed = GroupRouteInterface(findings);
  if (!findings.portSharers.empty())
    diagnosis.push_back({"UDP port " + std::to_string(kAdapterPort) + " is " +
                             PortSharedText(findings.portSharers) +
                             " (the adapters that answer the host, not the group).",
                         "While it runs, searches here may miss them. Close it and search "
                         "again."});
  if (!routed)
    diagnosis.push_back(
        {std::string("No interface of this host is routed to the group ") + kGroupAddressText +
             ": the window's search cannot send its requests, and a search that does not name "
             "an interface cannot join the group.",
         "Route the group to the adapters' interface, as administrator: " +
             GroupRouteCommand(AdaptersInterface(findings)) +
             "; meanwhile search with dunmere-cli search --bind ADDR or --broadcast."});
  for (const InterfaceFindings& checked : findings.interfaces) {
    const std::string address = AddressString(checked.local.address);
    for (const SearchFinding* search : {&checked.byGroup, &checked.byBroadcast})
      if (!search->failure.empty())
        diagnosis.push_back({"From " + Describe(checked.local) + " a request to " + search->target +
                             " could not be sent: " + search->failure + "."});
    for (const SearchFinding* search : {&checked.byGroup, &checked.byBroadcast})
      if (search->full)
        diagnosis.push_back({"From " + Describe(checked.local) + " to " + search->target + ": " +
                             ListFullText() + "."});
    // At most one of these four cases applies per interface, and an interface where neither search
    // found anything gets no paragraph. For example, adapters heard by the group on A while the
    // group is routed to B fall under the second case.
    if (checked.byGroup.found.empty() && !checked.byBroadcast.found.empty()) {
      diagnosis.push_back(
          {"From " + Describe(checked.local) + " the search by the broadcast address found " +
               CountOf(checked.byBroadcast.found.size()) +
               ", the search by the group none: the LAN drops multicast between this host and "
               "the adapters (a switch with IGMP snooping, a Wi-Fi access point, a firewall).",
           "The window's search cannot find them here; dunmere-cli search --broadcast can."});
    } else if (!checked.byGroup.found.empty() && routed &&
               routed->address != checked.local.address) {
      diagnosis.push_back(
          {"The adapters of " + Describe(checked.local) + " answer, but the group is routed to " +
               Describe(*routed) + ", where the window searches.",
           "Search with dunmere-cli search --bind " + address +
               " (or --all-interfaces), or route 224.0.0.0/4 to " + checked.local.name + "."});
    } else if (!checked.byGroup.found.empty() && routed) {
      diagnosis.push_back({"The window's search from " + Describe(checked.local) + " finds " +
                           CountOf(checked.byGroup.found.size()) + "."});
    } else if (!checked.byGroup.found.empty()) {
      diagnosis.push_back({"From " + Describe(checked.local) + " a search by the group finds " +
                               CountOf(checked.byGroup.found.size()) +
                               " when it names the interface (dunmere-cli search --bind " +
                               address + ").",
                           "The window's search finds none until the group is routed."});
    }
  }
  // Adapters that a search cannot tell apart from a host posing as them get only the warning, with
  // no advice.
  for (const SharedAddress& shared : findings.sharedAddresses)
    diagnosis.push_back({SharedAddressText(shared), kNotExamined});
  for (const SpreadIdentity& spread : findings.spreadIdentities)
    diagnosis.push_back({SpreadIdentityText(spread), kNotExamined});
  const std::vector<ForeignAdapter> foreign = ForeignAdapters(findings);
  // Consecutive entries with the same interface address form one paragraph; for example, entries
  // heard on A, A and B give the ranges [0,2) and [2,3).
  for (size_t from = 0, to; from < foreign.size(); from = to) {
    for (to = from + 1;
         to < foreign.size() && foreign[to].heardOn.address == foreign[from].heardOn.address;
         ++to) {
    }
    diagnosis.push_back(ForeignAdvice(&foreign[from], foreign.data() + to));
  }
  const std::vector<Paragraph> shares = ShareCheckDiagnosis(findings.shares);
  diagnosis.insert(diagnosis.end(), shares.begin(), shares.end());
  // The silence causes come last, and only when no search on any interface heard an adapter.
  if (!AnyAdapterAnswered(findings)) diagnosis.push_back(NothingAnswered(findings.firewall));
  return diagnosis;
}

std::string DoctorText(const DoctorFindings& findings) {
  std::string text = "Interfaces (IPv4, up, not loopback):\n";
  if (findings.interfaces.empty()) text += "  none\n";
  for (const InterfaceFindings& checked : findings.interfaces) {
    text += "  " + EscapedText(checked.local.name) + "  " + AddressString(checked.local.address) +
            "  netmask " + AddressString(checked.local.netmask);
    if (findings.groupRoute && *findings.groupRoute == checked.local.address)
      text += std::string("  <- the group ") + kGroupAddressText +
              " is routed here (the window's search)";
    text += "\n";
  }
  // A bind failure is shown first, then shared holders, and only otherwise "can be bound".
  text += "UDP port " + std::to_string(kAdapterPort) + ": " +
          (!findings.portFailure.empty()  ? "cannot be bound: " + findings.portFailure
           : findings.portSharers.empty() ? std::string("can be bound")
                                          : PortSharedText(findings.portSharers)) +
          "\n";
  // The buffer size is shown only when the system reported one above zero.
  if (findings.receiveBufferBytes > 0)
    text += "Receive buffer of the searches: " + std::to_string(findings.receiveBufferBytes) +
            " bytes as the system tells it (asked for " +
            std::to_string(kListeningReceiveBufferBytes) +
            "; replies beyond it are lost while the CLI waits for a core)\n";
  text += FirewallLine(findings.firewall);
  // The searches are printed only when Examine actually made them, that is, when the port could be
  // bound and an interface exists.
  if (findings.portFailure.empty() && !findings.interfaces.empty()) {
    text += "Searches:\n";
    for (const InterfaceFindings& checked : findings.interfaces)
      for (const SearchFinding* search : {&checked.byGroup, &checked.byBroadcast})
        text += "  from " + Describe(checked.local) + " to " + search->target + ": " +
                FoundText(*search);
  }
  text += ShareCheckText(findings.shares);
  text += "Diagnosis:\n";
  for (const Paragraph& paragraph : Diagnosis(findings))
    for (const std::string& line : paragraph)
      text += (&line == &paragraph.front() ? "  - " : "    ") + line + "\n";
  return text;
}
