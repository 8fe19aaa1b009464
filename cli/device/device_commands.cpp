/*
 * Carries out the shares, dhcp and static commands, each against the one adapter that
 * SelectAdapter picks, returning early whenever a step yields a nonzero status. dhcp and static
 * log in as administrator after selection and before sending their request, then pass the outcome
 * to ReportAddressChange. static checks its arguments first, then checks them against this host
 * and against the adapters the search found. The host check and the address-taken check are
 * refused unless --force is given.
 */
#include "cli/device/device_commands.h"

#include "cli/device/administrator_login.h"
#include "cli/device/change_confirmation.h"
#include "cli/device/static_checks.h"
#include "cli/output/records.h"
#include "cli/session/adapter_lookup.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"
#include "net/adapter_commands.h"
#include "net/address_text.h"

namespace {

// The range of addresses no host has (NonUnicastRange) that a reply's address lies in.
std::optional<std::string> NoAdapterAddress(const std::string& ip) {
  AddressOctets octets;
  // Text that does not parse as an address yields no range, so RunDhcp does not refuse such a
  // reply here.
  if (!ParseAddressText(ip.c_str(), octets.data())) return std::nullopt;
  // The single address is checked as a /32 network of its own.
  return NonUnicastRange({octets, 32});
}

// A refusal that --force lifts, and what to do instead.
ExitStatus RefuseUnforced(const Session& session, const std::string& reason,
                          const std::string& advice = "") {
  // The reason always carries the --force hint and fails as a usage error, with no record
  // attached.
  return session.Fail(FailureKind::kUsage, reason + " (--force sets it all the same)", advice,
                      RecordValue());
}

}  // namespace

ExitStatus RunShares(Session& session) {
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  const auto shares =
      ReadShareList(session.LinkStack(), session.ClientTag(), TargetOf(selected.adapter));
  // No share list at all is a network failure that names the selected adapter's address.
  if (!shares)
    return session.Fail(FailureKind::kNetwork, "no share list from " + selected.adapter.ip);
  session.Out(Rendered(SharesOutput(*shares), session.Options().json));
  return kDone;
}

ExitStatus RunDhcp(Session& session) {
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  const CommandTarget target = TargetOf(selected.adapter);
  // The target is taken before the login, and the DHCP request is sent only once the login has
  // succeeded.
  if (const ExitStatus status = LogInAsAdministrator(session, selected.adapter)) return status;
  const std::optional<std::string> newIp =
      RequestDhcp(session.LinkStack(), session.ClientTag(), target);
  if (!newIp) return session.Fail(FailureKind::kRefused, "Set to dhcp client fail.");
  // A reply address that no host can have is refused rather than passed on to ReportAddressChange.
  if (const auto range = NoAdapterAddress(*newIp))
    return session.Fail(FailureKind::kRefused,
                        "the DHCP reply names " + *newIp + ", which lies in " + *range +
                            ": no adapter has such an address, so the change is not "
                            "confirmed (another host may have answered)");
  // The settings are left empty, so the confirmation compares only the DHCP flag.
  return ReportAddressChange(session,
                             {"DHCP client enabled.", selected.adapter.identity, *newIp, {}});
}

ExitStatus RunStatic(Session& session) {
  const CliOptions& options = session.Options();
  StaticSettings settings;
  // The arguments are parsed and checked before any adapter is selected, so malformed input fails
  // before the search.
  if (const auto error =
          CheckStaticSettings(options.newIp, options.newNetmask, options.newGateway, settings))
    return session.Fail(FailureKind::kUsage, *error);
  if (!options.force)
    if (const auto error =
            CheckAgainstHost(settings, AddressesOf(session.Platform().host.interfaces())))
      return RefuseUnforced(session, *error);
  // The text forms of the checked settings serve both the request and the advice that
  // MoveTheHolderFirstText builds.
  PendingSettings pending;
  FormatAddressText(settings.ip.data(), pending.newIp);
  FormatAddressText(settings.netmask.data(), pending.newNetmask);
  FormatAddressText(settings.gateway.data(), pending.newGateway);
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  // The address is compared with the adapters that the selecting search found; the selected
  // adapter answering at it is not a conflict.
  if (const auto taken =
          CheckAddressIsFree(settings.ip, selected.adapter.identity, selected.found)) {
    const std::string moveFirst =
        MoveTheHolderFirstText(selected.adapter, selected.found, pending, options.force);
    // Without --force this is a refusal carrying the move-first advice; with it, the same text
    // becomes a warning and the change goes ahead.
    if (!options.force) return RefuseUnforced(session, *taken, moveFirst);
    session.Err("dunmere-cli: warning: " + *taken + ". " + moveFirst + "\n");
  }
  const CommandTarget target = TargetOf(selected.adapter);
  if (const ExitStatus status = LogInAsAdministrator(session, selected.adapter)) return status;
  if (!RequestStaticAddress(session.LinkStack(), session.ClientTag(), target, pending))
    return session.Fail(
        FailureKind::kNetwork,
        std::string("the adapter did not confirm the new address ") + pending.newIp);
  // The reported address is the one that was asked for, since this request returns only success or
  // failure.
  return ReportAddressChange(
      session, {"Static address set.", selected.adapter.identity, pending.newIp, settings});
}
