#include "cli/device/device_commands.h"

#include <algorithm>

#include "cli/device/change_confirmation.h"
#include "cli/session/adapter_lookup.h"
#include "cli/session/found_adapters.h"
#include "cli/session/ipv4_networks.h"
#include "cli/session/report.h"
#include "cli/device/static_checks.h"
#include "net/address_text.h"
#include "net/commands.h"
#include "net/discovery.h"

namespace {

// One search from each interface; an adapter that several find keeps the first one's address.
ExitStatus SearchOnEveryInterface(Session& session) {
  const CliOptions& options = session.Options();
  FoundAdapters found;
  bool searched = false;
  for (const LocalInterface& local : session.Platform().interfaces()) {
    if (!CanStandForHost(local.address)) continue;
    if (const ExitStatus status = session.Open({local.address, options.targetAddress}))
      return status;
    session.Search();
    searched = true;
    session.Collect(found, TakeFoundAdapters(AddressString(local.address)));
  }
  if (!searched) return session.Fail(kFailed, "no IPv4 interface is up to search on");
  return session.ReportFound(found);
}

ExitStatus Search(Session& session) {
  if (session.Options().allInterfaces) return SearchOnEveryInterface(session);
  if (const ExitStatus status = session.OpenAndSearch()) return status;
  return session.ReportFound(TakeFoundAdapters(g_link.localAddressText));
}

// "admin" with the empty password first, then with the given or typed password.
ExitStatus LogInAsAdministrator(Session& session) {
  const CliOptions& options = session.Options();
  CopyText(g_link.credentials.userName, "admin");
  CopyText(g_link.credentials.password, "");
  if (AdminLogin() != 0) return kDone;

  const std::optional<std::string> password =
      options.password ? options.password : session.Platform().prompt("Administrator password: ");
  if (!password)
    return session.Fail(kFailed,
                        "dunmere-cli: the adapter refused the empty administrator password; give "
                        "its password with --password-file FILE, --password P, or at a terminal");
  if (const auto error = PasswordLengthError(*password)) return session.Fail(kFailed, *error);
  CopyText(g_link.credentials.password, password->c_str());
  if (AdminLogin() != 0) return kDone;
  return session.Fail(kFailed, "Wrong administrator password input!");
}

// The identity of the adapter that SelectAdapter chose.
std::array<uint8_t, 6> SelectedIdentity() {
  std::array<uint8_t, 6> identity{};
  const AdapterRecord* adapter = FindAdapterByAddress(g_link.workingAddress);
  std::copy(adapter->deviceTag, adapter->deviceTag + identity.size(), identity.begin());
  return identity;
}

// A refusal that --force lifts.
ExitStatus RefuseUnforced(const Session& session, const std::string& reason) {
  return session.Fail(kBadInput, "dunmere-cli: " + reason + " (--force sets it all the same)");
}

ExitStatus Shares(Session& session) {
  if (const ExitStatus status = SelectAdapter(session)) return status;
  if (!FetchShareList())
    return session.Fail(kFailed, std::string("no share list from ") + g_link.workingAddress);
  session.Out(session.Options().json ? ShareJson(g_link.shareList) : ShareLines(g_link.shareList));
  return kDone;
}

ExitStatus Dhcp(Session& session) {
  if (const ExitStatus status = SelectAdapter(session)) return status;
  const std::array<uint8_t, 6> identity = SelectedIdentity();
  if (const ExitStatus status = LogInAsAdministrator(session)) return status;
  if (!EnableDhcp()) return session.Fail(kFailed, "Set to dhcp client fail.");
  return ReportAddressChange(session, {"DHCP client enabled.", identity, std::nullopt});
}

ExitStatus Static(Session& session) {
  const CliOptions& options = session.Options();
  StaticSettings settings;
  if (const auto error =
          CheckStaticSettings(options.newIp, options.newNetmask, options.newGateway, settings))
    return session.Fail(kBadInput, "dunmere-cli: " + *error);
  if (!options.force)
    if (const auto error = CheckAgainstHost(settings, AddressesOf(session.Platform().interfaces())))
      return RefuseUnforced(session, *error);
  FormatAddressText(settings.ip.data(), g_link.pendingSettings.newIp);
  FormatAddressText(settings.netmask.data(), g_link.pendingSettings.newNetmask);
  FormatAddressText(settings.gateway.data(), g_link.pendingSettings.newGateway);
  if (const ExitStatus status = SelectAdapter(session)) return status;
  const std::array<uint8_t, 6> identity = SelectedIdentity();
  if (!options.force)
    if (const auto error = CheckAddressIsFree(settings.ip, identity, TakeFoundAdapters()))
      return RefuseUnforced(session, *error);
  if (const ExitStatus status = LogInAsAdministrator(session)) return status;
  if (!SetStaticAddress())
    return session.Fail(kFailed, std::string("the adapter did not confirm the new address ") +
                                     g_link.pendingSettings.newIp);
  return ReportAddressChange(session, {"Static address set.", identity, settings});
}

}  // namespace

ExitStatus RunDeviceCommand(Session& session) {
  switch (session.Options().command) {
    case CliCommand::kSearch: return Search(session);
    case CliCommand::kShares: return Shares(session);
    case CliCommand::kDhcp: return Dhcp(session);
    case CliCommand::kStatic: return Static(session);
    default: return kBadInput;  // the other commands have runners of their own
  }
}
