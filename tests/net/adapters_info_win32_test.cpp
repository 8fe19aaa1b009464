#include "net/adapters_info_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A chain as GetAdaptersInfo links it, one adapter per first address text.
std::vector<IP_ADAPTER_INFO> Chain(const std::vector<const char*>& firstAddresses) {
  std::vector<IP_ADAPTER_INFO> chain(firstAddresses.size());
  for (size_t i = 0; i < chain.size(); ++i) {
    std::memset(&chain[i], 0, sizeof chain[i]);
    std::strcpy(chain[i].IpAddressList.IpAddress.String, firstAddresses[i]);
    chain[i].Next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
  }
  return chain;
}

TEST(AdapterAddresses, FirstAddressOfEachAdapterInOrder) {
  const std::vector<IP_ADAPTER_INFO> chain =
      Chain({"0.0.0.0", "", "not an address", "10.0.0.5", "192.168.1.7"});
  const std::vector<AddressOctets> addresses = AdapterAddresses(chain.data());
  EXPECT_EQ(addresses, (std::vector<AddressOctets>{{0, 0, 0, 0}, {10, 0, 0, 5}, {192, 168, 1, 7}}));
  // The adapter without an address is passed over.
  EXPECT_EQ(FirstHostAddress(addresses), (AddressOctets{10, 0, 0, 5}));
}

TEST(AdapterAddresses, NoAdapterNoAddress) {
  EXPECT_TRUE(AdapterAddresses(nullptr).empty());
  EXPECT_EQ(FirstHostAddress(AdapterAddresses(Chain({"0.0.0.0"}).data())), std::nullopt);
}

}  // namespace
