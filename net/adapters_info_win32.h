#pragma once
// The adapters' addresses as GetAdaptersInfo reports them. iphlpapi is loaded at run time, never
// linked: Windows 95 has no such library, and an import of it would stop the program loading.

#include <windows.h>
#include <iptypes.h>

#include <functional>
#include <vector>

#include "net/host_address.h"

// The first address of each adapter in the chain, in order; texts that are no address are left
// out. An adapter without an address reports "0.0.0.0", which stays in for the caller to skip.
std::vector<AddressOctets> AdapterAddresses(const IP_ADAPTER_INFO* first);

// Calls visit with the head of GetAdaptersInfo's chain while it is valid; not at all where
// iphlpapi or the call fails.
void VisitAdaptersInfo(const std::function<void(const IP_ADAPTER_INFO* first)>& visit);

// The adapters' first addresses from iphlpapi's GetAdaptersInfo; none where it is missing.
std::vector<AddressOctets> AdaptersInfoAddresses();
