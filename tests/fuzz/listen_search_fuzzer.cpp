// The search reply reader through the listening search: SearchForAdapters with a listening time
// and a small limit on a link that delivers the fuzzer's datagrams, then the properties of its
// outcome and of what its observer was told.

#include <algorithm>
#include <set>
#include <string>

#include "net/adapter_search.h"
#include "net/address_text.h"
#include "tests/fuzz/fuzz_link.h"
#include "tests/fuzz/fuzz_state.h"

namespace {

// Small, so that the fuzzer reaches the full list; 300 ms, so that each input is quick.
constexpr uint32_t kLimit = 4;
constexpr int kListenMs = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFromKnownState();
  FuzzLink link(data, size);
  size_t told = 0, toldListed = 0;
  ClientTagBytes clientTag;
  std::copy(kFuzzClientTag, kFuzzClientTag + kTagSize, clientTag.begin());
  const SearchOutcome outcome = SearchForAdapters(
      link, clientTag, Listening::For(kListenMs, kLimit), [&](const FoundAdapter&, bool listed) {
        ++told;
        toldListed += listed;
      });
  link.ReleaseArea();

  Require(link.sent.size() == 3, "a search sends its request three times");
  // Each poll waits at most 10 ms: the search ends within one poll of its listening time.
  Require(link.NowMilliseconds() <= kListenMs + 10, "a search ends by its listening time");
  Require(outcome.adapters.size() <= kLimit, "no more adapters than the limit");
  Require(toldListed == outcome.adapters.size(), "the observer is told of each listed reply");
  Require(told >= toldListed, "and of every other reply it read");
  Require(!outcome.full || outcome.adapters.size() == kLimit, "only a full list drops replies");
  std::set<std::string> addresses;
  for (const FoundAdapter& adapter : outcome.adapters) {
    Require(addresses.insert(adapter.ip).second, "no two adapters share an address");
    uint8_t octets[4];
    Require(ParseAddressText(adapter.ip.c_str(), octets), "the ip is a dotted address");
    Require(adapter.name.size() <= 255 && adapter.netmask.size() < kAddressTextSize &&
                adapter.gateway.size() < kAddressTextSize,
            "every text fits its field");
  }
  return 0;
}
