#pragma once
// What dhcp and static report once the adapter has accepted its change; with --wait, searched
// for again until the adapter of the same identity answers, at whatever address it now has, and
// what it answers held to what was asked.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "cli/session/session.h"
#include "cli/device/static_checks.h"

struct AddressChange {
  const char* message;                  // such as "Static address set."
  AdapterIdentity identity;             // the adapter's, as the search before the change found it
  std::string ip;                       // the address that the adapter's reply reported
  std::optional<StaticSettings> given;  // static: the settings given; none for DHCP
};

// How the adapter's answer differs from what was asked, a phrase per setting (such as "netmask
// 255.255.0.0, not 255.255.255.0"); empty when it answers as asked. After DHCP only the flag is
// asked for.
std::vector<std::string> ChangeDifferences(const FoundAdapter& answered,
                                           const std::optional<StaticSettings>& given);

// Reports the accepted change. With --wait, then searches as the options say (with --target, to
// the adapter's new address) until the adapter answers or the wait is over, showing on a
// terminal that it waits; kFailed when it has not answered by then, when its identity answers
// the search at more than one address, or when it answers with other settings than asked.
ExitStatus ReportAddressChange(Session& session, const AddressChange& change);
