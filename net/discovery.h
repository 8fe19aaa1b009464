#pragma once
// The window's search and g_link.adapterList that it builds, one record per address: a wrapper
// over the search of values (adapter_search.h) with g_link's tag.

#include <cstdint>
#include <memory>

#include "link_state.h"

// Sends the search request three times, polls for replies for about a second and rebuilds
// g_link.adapterList from them in order of first arrival.
void SearchAdapters();

std::unique_ptr<AdapterRecord> NewAdapterRecord();
int AdapterListIsEmpty();
void AppendAdapter(const char* name, const char* ip, const char* netmask, const char* gateway,
                   const char* dhcpFlag, const uint8_t deviceTag[kTagSize]);

// The one lookup of a record by address: the first record whose ip equals the text exactly,
// from the head, or after `after` when given; nullptr when there is none. After a search no two
// records share an address; after EnableDhcp or SetStaticAddress two may.
AdapterRecord* FindAdapterByAddress(const char* ip, const AdapterRecord* after = nullptr);

// A record whose DHCP flag starts with '1' is a DHCP client; any other is a static address.
bool IsDhcpClient(const AdapterRecord& adapter);
