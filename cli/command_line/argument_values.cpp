/*
 * Reads and checks the adapter operand and the values of --target and --sweep, as well as a drive
 * operand and a password's length. Each returns nothing on success or a one-line refusal. On
 * success ReadAdapterArgument writes options.identity, options.name or options.address, and
 * ReadSweepNetwork writes options.sweepNetwork.
 */
#include "cli/command_line/argument_values.h"

#include "cli/command_line/address_argument.h"
#include "cli/adapters/found_adapters.h"
#include "net/address_text.h"
#include "net/link_values.h"

// identity takes whatever ParseIdentity returns, so a failed parse leaves it empty before the
// other forms are tried.
std::optional<std::string> ReadAdapterArgument(const std::string& text, CliOptions& options) {
  if ((options.identity = ParseIdentity(text))) return std::nullopt;
  // A colon that survives a failed identity parse marks a mistyped identity, so such text is never
  // taken as a name.
  if (text.find(':') != std::string::npos)
    return "'" + text + "' is not an identity such as 02:00:5e:10:00:01";
  // Empty text, or text longer than kAdapterNameArgumentBytes (255), fits none of the three forms.
  if (text.empty() || text.size() > kAdapterNameArgumentBytes)
    return "'" + text +
           "' is no adapter's address, identity or name: give its IPv4 address (such as "
           "10.0.0.9), its identity (such as 02:00:5e:10:00:01) or its name, as search lists them";
  // Anything but digits and dots is a name: a mistyped address is still told what is wrong.
  if (text.find_first_not_of("0123456789.") != std::string::npos) {
    options.name = text;
    return std::nullopt;
  }
  AddressOctets octets;
  if (auto error = ReadAddressArgument("", text, octets)) return error;
  options.address = text;
  return std::nullopt;
}

std::optional<std::string> CheckTarget(const AddressOctets& target) {
  // The target is checked as a /32 network, and the returned text names the range it falls in.
  if (const auto range = NonUnicastRange({target, 32}))
    return "--target " + AddressString(target) + " lies in " + *range +
           ": requests go to an adapter's address or a subnet's broadcast address";
  return std::nullopt;
}

std::optional<std::string> ReadSweepNetwork(const std::string& text, CliOptions& options) {
  const std::optional<Ipv4Network> network = ParseNetwork(text);
  if (!network) {
    AddressOctets octets;
    // Only the part before any slash is read as an address, to add its fault. When that part is
    // valid, no fault is appended.
    const char* fault = AddressTextFault(text.substr(0, text.find('/')).c_str(), octets.data());
    return "--sweep '" + text + "' is not a network such as 10.0.3.0/24" +
           (fault ? std::string(": ") + fault : "");
  }
  // A smaller prefix is a wider network. The suggestion keeps the network address with /24.
  if (network->prefix < kWidestSweepPrefix)
    return "--sweep " + NetworkText(*network) + " is wider than a /" +
           std::to_string(kWidestSweepPrefix) + " (65,534 addresses): give a part of it, such as " +
           AddressString(network->network) + "/24";
  if (const auto range = NonUnicastRange(*network))
    return "--sweep " + NetworkText(*network) + " lies in " + *range +
           ": a sweep sends only to unicast host addresses";
  options.sweepNetwork = network;
  return std::nullopt;
}

std::optional<std::string> DriveNameFromArgument(const std::string& text) {
  // "q" and "q:" pass here, while "qq" and "q:x" do not.
  if (text.empty() || text.size() > 2 || (text.size() == 2 && text[1] != ':')) return std::nullopt;
  // Only a to z are raised. Any other character goes unchanged to the range test, so "1" is
  // refused there.
  const char letter = text[0] >= 'a' && text[0] <= 'z' ? char(text[0] - 'a' + 'A') : text[0];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return std::string{letter, ':'};
}

std::optional<std::string> PasswordLengthError(const std::string& password) {
  // The bound is in bytes of the string, and exactly kCredentialChars is still allowed.
  if (password.size() <= size_t(kCredentialChars)) return std::nullopt;
  return "the password has more than " + std::to_string(kCredentialChars) + " characters";
}
