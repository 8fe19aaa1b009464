#pragma once
// The adapters as GetAdaptersInfo reports them. iphlpapi is loaded at run time, never linked:
// Windows 95 has no such library, and an import of it would stop the program loading.

#include <windows.h>
#include <iptypes.h>

#include <functional>
#include <vector>

#include "net/local_interfaces.h"

// Every address of each adapter in the chain, in order, named by the adapter's description.
// Entries whose address or netmask is no address text, and addresses that cannot stand for the
// host (an adapter without an address reports "0.0.0.0"), are left out.
std::vector<LocalInterface> InterfacesInChain(const IP_ADAPTER_INFO* first);

// Calls visit with the head of GetAdaptersInfo's chain while it is valid; not at all where
// iphlpapi or the call fails.
void VisitAdaptersInfo(const std::function<void(const IP_ADAPTER_INFO* first)>& visit);
