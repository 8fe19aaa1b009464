/*
 * The Windows side: the resolver plus the adapters-info addresses, and the process id from
 * GetCurrentProcessId.
 */
#include <windows.h>

#include "net/adapters_info_win32.h"
#include "net/host_address.h"

HostAddressLookups PlatformHostAddressLookups() {
  return {ResolveHostName, AdaptersInfoAddresses};
}

uint32_t CurrentProcessId() {
  return uint32_t(GetCurrentProcessId());
}
