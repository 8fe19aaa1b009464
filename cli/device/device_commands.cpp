#include "cli/device/device_commands.h"

#include "cli/command_line/argument_values.h"
#include "cli/device/change_confirmation.h"
#include "cli/device/static_checks.h"
#include "cli/output/records.h"
#include "cli/session/adapter_lookup.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"
#include "net/adapter_commands.h"
#include "net/address_text.h"

namespace {

// Tries of a typed administrator password: a typing slip costs no new search.
constexpr int kPasswordTries = 3;

// "admin" with the empty password first, then with the given password, or with one typed at the
// terminal, up to kPasswordTries times.
ExitStatus LogInAsAdministrator(Session& session, const FoundAdapter& adapter) {
  const CliOptions& options = session.Options();
  const CommandTarget target = TargetOf(adapter);
  Credentials credentials;
  CopyText(credentials.userName, "admin");
  if (LogInToAdapter(session.LinkStack(), session.ClientTag(), target, credentials) != 0)
    return kDone;

  const std::string refused = "Wrong administrator password input! (refused by " +
                              QuotedText(adapter.name) + " at " + adapter.ip + ", " +
                              IdentityText(adapter.identity) + ")";
  for (int tries = 1;; ++tries) {
    const std::optional<std::string> password =
        options.password ? options.password
                         : session.Platform().user.promptPassword("Administrator password: ");
    if (!password && tries == 1)
      return session.Fail(kFailed,
                          "the adapter refused the empty administrator password; give its "
                          "password with --password-file FILE, --password P, or at a terminal");
    if (!password) return session.Fail(kFailed, refused);
    if (const auto error = PasswordLengthError(*password)) return session.Fail(kFailed, *error);
    CopyText(credentials.password, password->c_str());
    if (LogInToAdapter(session.LinkStack(), session.ClientTag(), target, credentials) != 0)
      return kDone;
    if (options.password || tries == kPasswordTries) return session.Fail(kFailed, refused);
    session.Err("dunmere-cli: " + refused + "\n");
  }
}

// The range of addresses no host has (NonUnicastRange) that a reply's address lies in.
std::optional<std::string> NoAdapterAddress(const std::string& ip) {
  AddressOctets octets;
  if (!ParseAddressText(ip.c_str(), octets.data())) return std::nullopt;
  return NonUnicastRange({octets, 32});
}

// A refusal that --force lifts, and what to do instead.
ExitStatus RefuseUnforced(const Session& session, const std::string& reason,
                          const std::string& advice = "") {
  return session.Fail(kBadInput, reason + " (--force sets it all the same)", advice, RecordValue());
}

}  // namespace

ExitStatus RunShares(Session& session) {
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  const auto shares =
      ReadShareList(session.LinkStack(), session.ClientTag(), TargetOf(selected.adapter));
  if (!shares) return session.Fail(kFailed, "no share list from " + selected.adapter.ip);
  session.Out(Rendered(SharesOutput(*shares), session.Options().json));
  return kDone;
}

ExitStatus RunDhcp(Session& session) {
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  const CommandTarget target = TargetOf(selected.adapter);
  if (const ExitStatus status = LogInAsAdministrator(session, selected.adapter)) return status;
  const std::optional<std::string> newIp =
      RequestDhcp(session.LinkStack(), session.ClientTag(), target);
  if (!newIp) return session.Fail(kFailed, "Set to dhcp client fail.");
  if (const auto range = NoAdapterAddress(*newIp))
    return session.Fail(kFailed, "the DHCP reply names " + *newIp + ", which lies in " + *range +
                                     ": no adapter has such an address, so the change is not "
                                     "confirmed (another host may have answered)");
  return ReportAddressChange(session,
                             {"DHCP client enabled.", selected.adapter.identity, *newIp, {}});
}

ExitStatus RunStatic(Session& session) {
  const CliOptions& options = session.Options();
  StaticSettings settings;
  if (const auto error =
          CheckStaticSettings(options.newIp, options.newNetmask, options.newGateway, settings))
    return session.Fail(kBadInput, *error);
  if (!options.force)
    if (const auto error =
            CheckAgainstHost(settings, AddressesOf(session.Platform().host.interfaces())))
      return RefuseUnforced(session, *error);
  PendingSettings pending;
  FormatAddressText(settings.ip.data(), pending.newIp);
  FormatAddressText(settings.netmask.data(), pending.newNetmask);
  FormatAddressText(settings.gateway.data(), pending.newGateway);
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  if (const auto taken =
          CheckAddressIsFree(settings.ip, selected.adapter.identity, selected.found)) {
    const std::string moveFirst =
        MoveTheHolderFirstText(selected.adapter, selected.found, pending, options.force);
    if (!options.force) return RefuseUnforced(session, *taken, moveFirst);
    session.Err("dunmere-cli: warning: " + *taken + ". " + moveFirst + "\n");
  }
  const CommandTarget target = TargetOf(selected.adapter);
  if (const ExitStatus status = LogInAsAdministrator(session, selected.adapter)) return status;
  if (!RequestStaticAddress(session.LinkStack(), session.ClientTag(), target, pending))
    return session.Fail(
        kFailed, std::string("the adapter did not confirm the new address ") + pending.newIp);
  return ReportAddressChange(
      session, {"Static address set.", selected.adapter.identity, pending.newIp, settings});
}
