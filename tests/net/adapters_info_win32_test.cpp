/*
 * Tests InterfacesInChain on hand-built IP_ADAPTER_INFO chains instead of the system's. Chain owns
 * every node and links them the way GetAdaptersInfo does. Described reduces the result to name,
 * address and netmask so whole lists compare at once.
 */
#include "net/adapters_info_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Adapter {
  const char* description;
  std::vector<std::pair<const char*, const char*>> addresses;  // address and netmask texts
};

// A chain as GetAdaptersInfo links it: each adapter's first address in IpAddressList, the others
// linked behind it.
class Chain {
 public:
  // The vector is sized once and never grows, so the &adapters_[i + 1] links stay valid. Each node
  // is zeroed first so its unused fields and Next pointers start empty.
  explicit Chain(const std::vector<Adapter>& adapters) : adapters_(adapters.size()) {
    for (size_t i = 0; i < adapters.size(); ++i) {
      IP_ADAPTER_INFO& info = adapters_[i];
      std::memset(&info, 0, sizeof info);
      std::strcpy(info.Description, adapters[i].description);
      IP_ADDR_STRING* entry = &info.IpAddressList;
      for (size_t k = 0; k < adapters[i].addresses.size(); ++k) {
        // The first address fills the IpAddressList embedded in the adapter. Each later one takes
        // a new deque node linked from the entry before it.
        if (k > 0) {
          entry->Next = &more_.emplace_back();
          entry = entry->Next;
          std::memset(entry, 0, sizeof *entry);
        }
        std::strcpy(entry->IpAddress.String, adapters[i].addresses[k].first);
        std::strcpy(entry->IpMask.String, adapters[i].addresses[k].second);
      }
      info.Next = i + 1 < adapters.size() ? &adapters_[i + 1] : nullptr;
    }
  }
  // The nodes point into this object's own storage, so a copy would still link into the original.
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  const IP_ADAPTER_INFO* first() const { return adapters_.empty() ? nullptr : &adapters_[0]; }

 private:
  std::vector<IP_ADAPTER_INFO> adapters_;
  std::deque<IP_ADDR_STRING> more_;  // a deque keeps the entries where they are as it grows
};

using Listed = std::vector<std::tuple<std::string, AddressOctets, AddressOctets>>;

Listed Described(const std::vector<LocalInterface>& interfaces) {
  Listed listed;
  for (const LocalInterface& local : interfaces)
    listed.emplace_back(local.name, local.address, local.netmask);
  return listed;
}

TEST(InterfacesInChain, EveryAddressOfEachAdapterInOrder) {
  const Chain chain({{"unplugged", {{"0.0.0.0", "0.0.0.0"}}},
                     {"lan", {{"10.0.0.5", "255.255.255.0"}, {"10.1.0.5", "255.255.0.0"}}},
                     {"odd", {{"", "255.0.0.0"}, {"not an address", "255.0.0.0"}}},
                     {"no mask", {{"10.2.0.5", ""}}},
                     {"loopback", {{"127.0.0.1", "255.0.0.0"}}},
                     {"wifi", {{"192.168.1.7", "255.255.255.0"}}}});
  EXPECT_EQ(Described(InterfacesInChain(chain.first())),
            (Listed{{"lan", {10, 0, 0, 5}, {255, 255, 255, 0}},
                    {"lan", {10, 1, 0, 5}, {255, 255, 0, 0}},
                    {"wifi", {192, 168, 1, 7}, {255, 255, 255, 0}}}));
}

TEST(InterfacesInChain, NoAdapterNoInterface) {
  EXPECT_TRUE(InterfacesInChain(nullptr).empty());
  EXPECT_TRUE(InterfacesInChain(Chain({{"unplugged", {{"0.0.0.0", "0.0.0.0"}}}}).first()).empty());
}

}  // namespace
