/*
 * Runs the CLI's commands against the device-link core, whose shared state g_link carries the
 * working address, credentials, pending settings and share list from one call to the next. RunCli
 * first opens the UDP endpoint, or with --all-interfaces one endpoint per usable local interface,
 * and then dispatches. Search writes what one or more searches found. Shares, dhcp and static
 * first search and pick the adapter at the given address, and dhcp and static then log in as
 * administrator before sending. Each path returns the process exit status.
 */
#include "cli/actions.h"

#include <cstdio>

#include "cli/found_adapters.h"
#include "cli/report.h"
#include "cli/search_modes.h"
#include "forms/static_settings.h"
#include "net/address_text.h"
#include "net/commands.h"
#include "net/discovery.h"

namespace {

// Exit status returned wherever OpenEndpoint fails, both in the single-endpoint path and at any
// interface of the all-interfaces search.
constexpr int kEndpointFailed = 3;

// The platform hook reports success as an empty failure text; any other text goes to err as one
// line, and the caller returns kEndpointFailed.
bool OpenEndpoint(const CliPlatform& platform, const EndpointConfig& config, std::FILE* err) {
  const std::string failure = platform.openEndpoint(config);
  if (failure.empty()) return true;
  // Without its sockets a search would only report that no adapter answered.
  WriteText(err, EndpointFailureLine(failure));
  return false;
}

// One search from each interface; an adapter that several find keeps the first one's address.
int RunSearchOnEveryInterface(const CliOptions& options, std::FILE* out, std::FILE* err,
                              const CliPlatform& platform) {
  FoundAdapters found;
  bool searched = false, full = false;
  // Interfaces that CanStandForHost rejects are skipped. Each kept interface reopens the endpoint
  // bound to it, so one failed open ends the whole run with kEndpointFailed, even after earlier
  // interfaces were searched.
  for (const AddressOctets& local : platform.interfaceAddresses()) {
    if (!CanStandForHost(local)) continue;
    if (!OpenEndpoint(platform, {local, options.targetAddress}, err)) return kEndpointFailed;
    // full is ORed over every search and merge, so the final report gets true once any of them
    // returned true.
    full |= SearchOnce(options);
    WriteText(err, SendFailureLine());
    searched = true;
    char localText[kAddressTextSize];
    FormatAddressText(local.data(), localText);
    full |= MergeFoundAdapters(found, TakeFoundAdapters(localText));
  }
  // Reached when no interface passed CanStandForHost, including an empty interface list; nothing
  // was searched, so the exit status is 1.
  if (!searched) {
    WriteText(err, "no IPv4 interface is up to search on\n");
    return 1;
  }
  return WriteFoundAdapters(options.json, found, full, out, err);
}

// Searches, and makes the adapter found at the address the one that commands go to.
bool SelectAdapter(const CliOptions& options, std::FILE* err) {
  // The search's own result is not used here; what decides is whether FindAdapterByAddress then
  // finds options.address.
  SearchOnce(options);
  WriteText(err, SendFailureLine());
  if (!FindAdapterByAddress(options.address.c_str())) {
    WriteText(err, "no adapter at " + options.address + "\n");
    return false;
  }
  // Only an adapter that was found gets its address copied into g_link.workingAddress.
  CopyText(g_link.workingAddress, options.address.c_str());
  return true;
}

// "admin" with the empty password first, then with the given or typed password.
bool LogInAsAdministrator(const CliOptions& options, std::FILE* err, const CliPlatform& platform) {
  // AdminLogin returning nonzero counts as logged in, so an adapter that takes the empty password
  // needs no prompt.
  CopyText(g_link.credentials.userName, "admin");
  CopyText(g_link.credentials.password, "");
  if (AdminLogin() != 0) return true;

  // A password from the options takes precedence; only without one is the platform asked to
  // prompt, and the prompt may yield nothing.
  const std::optional<std::string> password =
      options.password ? options.password : platform.prompt("Administrator password: ");
  // A length error ends the login before the password is sent; an absent password has no length to
  // check.
  if (const auto error = password ? PasswordLengthError(*password) : std::nullopt) {
    WriteText(err, *error + "\n");
    return false;
  }
  // No password at all falls through to the same wrong-password line as a rejected one.
  if (password) {
    CopyText(g_link.credentials.password, password->c_str());
    if (AdminLogin() != 0) return true;
  }
  WriteText(err, "Wrong administrator password input!\n");
  return false;
}

// JSON mode writes one object with the message and the address, and text mode writes a sentence;
// both read g_link.workingAddress as it stands after the command.
void ReportAddressChange(const CliOptions& options, const char* message, std::FILE* out) {
  if (options.json) {
    WriteText(out, "{\"message\": " + JsonString(message) +
                       ", \"ip\": " + JsonString(g_link.workingAddress) + "}\n");
  } else {
    WriteText(
        out, std::string(message) + " The adapter now answers at " + g_link.workingAddress + ".\n");
  }
}

int RunShares(const CliOptions& options, std::FILE* out, std::FILE* err) {
  if (!SelectAdapter(options, err)) return 1;
  if (!FetchShareList()) {
    WriteText(err, "no share list from " + options.address + "\n");
    return 1;
  }
  WriteText(out, options.json ? ShareJson(g_link.shareList) : ShareLines(g_link.shareList));
  return 0;
}

int RunDhcp(const CliOptions& options, std::FILE* out, std::FILE* err,
            const CliPlatform& platform) {
  // The || stops at the first failure, so no login is tried when no adapter was found; each helper
  // has already written its reason to err.
  if (!SelectAdapter(options, err) || !LogInAsAdministrator(options, err, platform)) return 1;
  if (!EnableDhcp()) {
    WriteText(err, "Set to dhcp client fail.\n");
    return 1;
  }
  ReportAddressChange(options, "DHCP client enabled.", out);
  return 0;
}

// The three addresses must be dotted addresses, and the gateway must lie in the new subnet.
bool CheckStaticSettings(const CliOptions& options, std::FILE* err) {
  // Each option is parsed into its own AddressField in turn; the first one that does not parse is
  // named by its flag and ends the check.
  AddressField ip{}, netmask{}, gateway{};
  const struct {
    const std::string& text;
    AddressField& field;
    const char* name;
  } fields[] = {{options.newIp, ip, "--ip"},
                {options.newNetmask, netmask, "--netmask"},
                {options.newGateway, gateway, "--gateway"}};
  for (const auto& given : fields) {
    if (!ParseAddressText(given.text.c_str(), given.field.octets)) {
      WriteText(err, std::string(given.name) + " '" + given.text + "' is not an IPv4 address\n");
      return false;
    }
  }
  if (!GatewayInSubnet(ip, netmask, gateway)) {
    WriteText(err, std::string(kGatewayOutsideSubnet) + "\n");
    return false;
  }
  // The pending settings get text formatted from the parsed octets rather than the options' text
  // as typed.
  FormatAddressText(ip.octets, g_link.pendingSettings.newIp);
  FormatAddressText(netmask.octets, g_link.pendingSettings.newNetmask);
  FormatAddressText(gateway.octets, g_link.pendingSettings.newGateway);
  return true;
}

int RunStatic(const CliOptions& options, std::FILE* out, std::FILE* err,
              const CliPlatform& platform) {
  // The settings are checked before the adapter is selected, so bad addresses exit 2 before any
  // search.
  if (!CheckStaticSettings(options, err)) return 2;
  if (!SelectAdapter(options, err) || !LogInAsAdministrator(options, err, platform)) return 1;
  if (!SetStaticAddress()) {
    WriteText(err, std::string("the adapter did not confirm the new address ") +
                       g_link.pendingSettings.newIp + "\n");
    return 1;
  }
  ReportAddressChange(options, "Static address set.", out);
  return 0;
}

}  // namespace

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err, const CliPlatform& platform) {
  // Help returns 2 before the endpoint is opened.
  if (options.command == CliCommand::kHelp) return 2;
  if (options.allInterfaces) return RunSearchOnEveryInterface(options, out, err, platform);
  if (!OpenEndpoint(platform, {options.bindAddress, options.targetAddress}, err))
    return kEndpointFailed;
  switch (options.command) {
    case CliCommand::kSearch: {
      const bool full = SearchOnce(options);
      WriteText(err, SendFailureLine());
      return WriteFoundAdapters(options.json, TakeFoundAdapters(), full, out, err);
    }
    case CliCommand::kShares: return RunShares(options, out, err);
    case CliCommand::kDhcp: return RunDhcp(options, out, err, platform);
    case CliCommand::kStatic: return RunStatic(options, out, err, platform);
    // Commands not handled here leave the switch and return 2.
    default: break;  // help, doctor, and the drive jobs, which RunDriveJob runs
  }
  return 2;
}
