// The search reply reader through the window search's poll loop: SearchAdapters on a link that
// delivers the fuzzer's datagrams, then the properties of the list it built.

#include <cstring>
#include <set>
#include <string>

#include "net/address_text.h"
#include "net/discovery.h"
#include "net/exchange_limits.h"
#include "tests/fuzz/fuzz_link.h"
#include "tests/fuzz/fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFromKnownState();
  FuzzLink link(data, size);
  SearchAdapters();
  link.ReleaseArea();

  Require(link.sent.size() == 3, "a search sends its request three times");
  // The loop tests the deadline before each poll: one poll of 10 ms and one pause may follow.
  Require(link.NowMilliseconds() <= kSearchDeadlineMs + 10 + kSearchPollPauseMs,
          "a search ends by its deadline");
  const AdapterList& list = g_link.adapterList;
  uint32_t records = 0;
  std::set<std::string> addresses;
  for (const AdapterRecord* record = list.head.get(); record; record = record->next.get()) {
    ++records;
    Require(!record->next || record != list.tail, "the tail is the last record");
    Require(addresses.insert(record->ip).second, "no two records share an address");
    char fromTag[kAddressTextSize];
    FormatAddressText(record->deviceTag + 6, fromTag);
    Require(std::strcmp(fromTag, record->ip) == 0, "the ip text is the tag's address");
    Require(strnlen(record->name, sizeof record->name) < sizeof record->name &&
                strnlen(record->netmask, kAddressTextSize) < kAddressTextSize &&
                strnlen(record->gateway, kAddressTextSize) < kAddressTextSize &&
                strnlen(record->dhcpFlag, sizeof record->dhcpFlag) <= 1,
            "every text ends inside its field");
  }
  Require(records == list.count, "count is the number of records");
  Require(records <= uint32_t(kSearchPolls), "at most one record per counted poll");
  Require((records == 0) == (list.tail == nullptr), "an empty list has no tail");
  return 0;
}
