#pragma once
// IPv4 addresses as the dotted-decimal texts that the system compares byte for byte.

#include <cstdint>

// The four octets in decimal, joined by dots; at most 15 characters and the zero.
void FormatAddressText(const uint8_t octets[4], char text[16]);

// Strict dotted decimal: exactly four numbers 0 to 255, digits only, no leading zero, sign or
// space: each text has one meaning, the one FormatAddressText writes.
// Returns false, writing nothing, for anything else.
bool ParseAddressText(const char* text, uint8_t octets[4]);

// As ParseAddressText, but on failure says what is wrong with the text, such as "leading zeros
// are not allowed"; nullptr when the text is an address.
const char* AddressTextFault(const char* text, uint8_t octets[4]);
