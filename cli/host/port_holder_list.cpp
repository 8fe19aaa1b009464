/*
 * Joins holder names with commas up to kNamedPortHolders; five names under a limit of two give "A,
 * B and 3 more".
 */
#include "cli/host/port_holders.h"

std::string PortHolderList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size() && i < kNamedPortHolders; ++i)
    list += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kNamedPortHolders)
    list += " and " + std::to_string(names.size() - kNamedPortHolders) + " more";
  return list;
}
