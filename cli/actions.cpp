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

constexpr int kEndpointFailed = 3;

// The output goes through fputs, not fprintf: MinGW's fprintf brings its own formatter (some
// 20 KB) into the exe, where text joined as std::string needs none.
void Write(std::FILE* to, const std::string& text) {
  std::fputs(text.c_str(), to);
}

bool OpenEndpoint(const CliPlatform& platform, const EndpointConfig& config, std::FILE* err) {
  const std::string failure = platform.openEndpoint(config);
  if (failure.empty()) return true;
  // Without its sockets a search would only report that no adapter answered.
  Write(err, "dunmere-cli: cannot set up the UDP endpoint: " + failure + "\n");
  return false;
}

int ReportAdapters(const CliOptions& options, const FoundAdapters& adapters, std::FILE* out,
                   std::FILE* err) {
  Write(out, options.json ? AdapterJson(adapters) : AdapterLines(adapters));
  if (adapters.empty()) Write(err, "no adapter answered\n");
  return adapters.empty() ? 1 : 0;
}

// One search from each interface; an adapter that several find keeps the first one's address.
int RunSearchOnEveryInterface(const CliOptions& options, std::FILE* out, std::FILE* err,
                              const CliPlatform& platform) {
  FoundAdapters found;
  bool searched = false;
  for (const AddressOctets& local : platform.interfaceAddresses()) {
    if (!CanStandForHost(local)) continue;
    if (!OpenEndpoint(platform, {local, options.targetAddress}, err)) return kEndpointFailed;
    SearchOnce(options);
    Write(err, SendFailureLine());
    searched = true;
    char localText[kAddressTextSize];
    FormatAddressText(local.data(), localText);
    MergeFoundAdapters(found, TakeFoundAdapters(localText));
  }
  if (!searched) {
    Write(err, "no IPv4 interface is up to search on\n");
    return 1;
  }
  return ReportAdapters(options, found, out, err);
}

// Searches, and makes the adapter found at the address the one that commands go to.
bool SelectAdapter(const CliOptions& options, std::FILE* err) {
  SearchOnce(options);
  Write(err, SendFailureLine());
  if (!FindAdapterByAddress(options.address.c_str())) {
    Write(err, "no adapter at " + options.address + "\n");
    return false;
  }
  CopyText(g_link.workingAddress, options.address.c_str());
  return true;
}

// "admin" with the empty password first, then with the given or typed password.
bool LogInAsAdministrator(const CliOptions& options, std::FILE* err,
                          const CliPlatform& platform) {
  CopyText(g_link.credentials.userName, "admin");
  CopyText(g_link.credentials.password, "");
  if (AdminLogin() != 0) return true;

  const std::optional<std::string> password =
      options.password ? options.password : platform.prompt("Administrator password: ");
  if (const auto error = password ? PasswordLengthError(*password) : std::nullopt) {
    Write(err, *error + "\n");
    return false;
  }
  if (password) {
    CopyText(g_link.credentials.password, password->c_str());
    if (AdminLogin() != 0) return true;
  }
  Write(err, "Wrong administrator password input!\n");
  return false;
}

void ReportAddressChange(const CliOptions& options, const char* message, std::FILE* out) {
  if (options.json) {
    Write(out, "{\"message\": " + JsonString(message) +
                   ", \"ip\": " + JsonString(g_link.workingAddress) + "}\n");
  } else {
    Write(out, std::string(message) + " The adapter now answers at " + g_link.workingAddress +
                   ".\n");
  }
}

int RunShares(const CliOptions& options, std::FILE* out, std::FILE* err) {
  if (!SelectAdapter(options, err)) return 1;
  if (!FetchShareList()) {
    Write(err, "no share list from " + options.address + "\n");
    return 1;
  }
  Write(out, options.json ? ShareJson(g_link.shareList) : ShareLines(g_link.shareList));
  return 0;
}

int RunDhcp(const CliOptions& options, std::FILE* out, std::FILE* err,
            const CliPlatform& platform) {
  if (!SelectAdapter(options, err) || !LogInAsAdministrator(options, err, platform)) return 1;
  if (!EnableDhcp()) {
    Write(err, "Set to dhcp client fail.\n");
    return 1;
  }
  ReportAddressChange(options, "DHCP client enabled.", out);
  return 0;
}

// The three addresses must be dotted addresses, and the gateway must lie in the new subnet.
bool CheckStaticSettings(const CliOptions& options, std::FILE* err) {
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
      Write(err, std::string(given.name) + " '" + given.text + "' is not an IPv4 address\n");
      return false;
    }
  }
  if (!GatewayInSubnet(ip, netmask, gateway)) {
    Write(err, std::string(kGatewayOutsideSubnet) + "\n");
    return false;
  }
  FormatAddressText(ip.octets, g_link.pendingSettings.newIp);
  FormatAddressText(netmask.octets, g_link.pendingSettings.newNetmask);
  FormatAddressText(gateway.octets, g_link.pendingSettings.newGateway);
  return true;
}

int RunStatic(const CliOptions& options, std::FILE* out, std::FILE* err,
              const CliPlatform& platform) {
  if (!CheckStaticSettings(options, err)) return 2;
  if (!SelectAdapter(options, err) || !LogInAsAdministrator(options, err, platform)) return 1;
  if (!SetStaticAddress()) {
    Write(err, std::string("the adapter did not confirm the new address ") +
                   g_link.pendingSettings.newIp + "\n");
    return 1;
  }
  ReportAddressChange(options, "Static address set.", out);
  return 0;
}

}  // namespace

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err,
           const CliPlatform& platform) {
  if (options.command == CliCommand::kHelp) return 2;
  if (options.allInterfaces) return RunSearchOnEveryInterface(options, out, err, platform);
  if (!OpenEndpoint(platform, {options.bindAddress, options.targetAddress}, err))
    return kEndpointFailed;
  switch (options.command) {
    case CliCommand::kSearch:
      SearchOnce(options);
      Write(err, SendFailureLine());
      return ReportAdapters(options, TakeFoundAdapters(), out, err);
    case CliCommand::kShares: return RunShares(options, out, err);
    case CliCommand::kDhcp: return RunDhcp(options, out, err, platform);
    case CliCommand::kStatic: return RunStatic(options, out, err, platform);
    default: break;  // help, doctor, and the drive jobs, which RunDriveJob runs
  }
  return 2;
}
