/*
 * Reduces the interface list to its addresses, in the same order, so an index means the same
 * interface in both lists.
 */
#include "net/local_interfaces.h"

std::vector<AddressOctets> AddressesOf(const std::vector<LocalInterface>& interfaces) {
  std::vector<AddressOctets> addresses;
  for (const LocalInterface& local : interfaces) addresses.push_back(local.address);
  return addresses;
}
