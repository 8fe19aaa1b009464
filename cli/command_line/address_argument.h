#pragma once
// Addresses given on the command line, read strictly; a refusal names the option, the text and
// what is wrong with it, so that the fix is plain.

#include <optional>
#include <string>

#include "net/host_address.h"

// The address, or "SUBJECT 'TEXT' is not an IPv4 address: leading zeros are not allowed"
// (SUBJECT such as "--bind"; empty for an argument that no option names).
std::optional<std::string> ReadAddressArgument(const std::string& subject, const std::string& text,
                                               AddressOctets& address);

// As ReadAddressArgument; a prefix length ("24" or "/24") is refused with the netmask it stands
// for: "--netmask '24' is a prefix length, not a netmask: use 255.255.255.0".
std::optional<std::string> ReadNetmaskArgument(const std::string& subject, const std::string& text,
                                               AddressOctets& netmask);
