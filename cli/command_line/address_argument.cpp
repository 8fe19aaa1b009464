/*
 * Reads IPv4 addresses and netmasks given as command-line text into octets, returning nothing on
 * success or one refusal line that quotes the option and the text. ReadNetmaskArgument first tests
 * whether the text is a bare prefix length and, if so, refuses it with the dotted netmask it
 * stands for. Any other text goes through ReadAddressArgument, whose wording of the fault comes
 * from AddressTextFault.
 */
#include "cli/command_line/address_argument.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>

#include "cli/ipv4/ipv4_networks.h"
#include "net/address_text.h"

namespace {

// With an empty subject only the quoted text remains: ("--bind", "x") gives "--bind 'x'", and ("",
// "x") gives "'x'".
std::string Quoted(const std::string& subject, const std::string& text) {
  return (subject.empty() ? "" : subject + " ") + "'" + text + "'";
}

// 0 to 32 from "24" or "/24"; nothing for any other text.
std::optional<int> PrefixLength(const std::string& text) {
  // Only one leading slash is dropped: "/24" becomes "24", while "//24" leaves "/24", which fails
  // the digit test.
  const std::string digits = !text.empty() && text[0] == '/' ? text.substr(1) : text;
  // At most two digits, so "100" or "024" are never prefix lengths and are read as address text
  // instead.
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
    return std::nullopt;
  // atoi, as for a network's prefix: the digits are checked, and strtol is no import of ours.
  const int prefix = std::atoi(digits.c_str());
  // "33" to "99" pass the digit test but not this bound, so they fall through to the address
  // reading.
  return prefix <= 32 ? std::optional<int>(prefix) : std::nullopt;
}

}  // namespace

std::optional<std::string> ReadAddressArgument(const std::string& subject, const std::string& text,
                                               AddressOctets& address) {
  // A null fault means the text was read and the octets were written into address.
  const char* fault = AddressTextFault(text.c_str(), address.data());
  if (!fault) return std::nullopt;
  return Quoted(subject, text) + " is not an IPv4 address: " + fault;
}

std::optional<std::string> ReadNetmaskArgument(const std::string& subject, const std::string& text,
                                               AddressOctets& netmask) {
  // "24" builds a network of prefix 24 on an all-default address only to take its mask, such as
  // 255.255.255.0.
  if (const std::optional<int> prefix = PrefixLength(text))
    return Quoted(subject, text) + " is a prefix length, not a netmask: use " +
           AddressString(MaskOf({{}, *prefix}));
  return ReadAddressArgument(subject, text, netmask);
}
