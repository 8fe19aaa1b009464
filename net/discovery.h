#pragma once
// The search for adapters and g_link.adapterList that it builds, one record per address.

#include <cstdint>
#include <memory>

#include "link_state.h"

// Sends the search request three times, polls for replies for about a second and rebuilds
// g_link.adapterList from them in order of first arrival.
void SearchAdapters();

// The most adapters that ListenForAdapters lists: far more than a LAN holds, few enough that a
// host answering with ever new addresses cannot exhaust memory or time.
constexpr uint32_t kListenedAdaptersLimit = 4096;

// dunmere-cli's search with --timeout: the same three requests at the same times, then every
// datagram taken until listenMs after the first request (at least until the third is sent), so
// that any number of adapters up to kListenedAdaptersLimit is found. Returns true when replies
// with further addresses came after the list was full (they were dropped).
bool ListenForAdapters(int listenMs);

std::unique_ptr<AdapterRecord> NewAdapterRecord();
int AdapterListIsEmpty();
void AppendAdapter(const char* name, const char* ip, const char* netmask, const char* gateway,
                   const char* dhcpFlag, const uint8_t deviceTag[kTagSize]);
int AdapterListHasAddress(const char* ip);
// Takes a reply that passed the opcode and ClientTag tests; appends it unless its address is
// already listed or it is malformed.
void HandleSearchReply(const uint8_t* datagram, int length);

// The one lookup of a record by address: the first record whose ip equals the text exactly,
// from the head, or after `after` when given; nullptr when there is none. After a search no two
// records share an address; after EnableDhcp or SetStaticAddress two may.
AdapterRecord* FindAdapterByAddress(const char* ip, const AdapterRecord* after = nullptr);

// A record whose DHCP flag starts with '1' is a DHCP client; any other is a static address.
bool IsDhcpClient(const AdapterRecord& adapter);
