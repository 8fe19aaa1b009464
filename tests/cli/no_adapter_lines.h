#pragma once
// What dunmere-cli writes on standard error when no adapter answers at the address a command
// names: the failure, and that an adapter may have moved.

#include <string>

inline std::string NoAdapterAtLines(const std::string& address) {
  return "dunmere-cli: no adapter at " + address +
         "\n"
         "dunmere-cli: an adapter that was there may have moved (after dhcp or static): give its "
         "identity (dunmere-cli search lists each adapter's) instead of the address, which "
         "finds it wherever it answers now\n";
}
