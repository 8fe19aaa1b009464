#include "net/adapters_info_win32.h"

#include "host/system_folders_win32.h"
#include "net/address_text.h"

namespace {

using GetAdaptersInfoFunction = DWORD(WINAPI*)(IP_ADAPTER_INFO* adapters, ULONG* size);

// Asks until the buffer is large enough (the list can grow between two calls).
void AskAdapters(GetAdaptersInfoFunction getAdaptersInfo,
                 const std::function<void(const IP_ADAPTER_INFO*)>& visit) {
  std::vector<IP_ADAPTER_INFO> buffer(4);
  for (int attempt = 0; attempt < 3; ++attempt) {
    ULONG size = ULONG(buffer.size() * sizeof(IP_ADAPTER_INFO));
    const DWORD result = getAdaptersInfo(buffer.data(), &size);
    if (result == ERROR_SUCCESS) return visit(buffer.data());
    if (result != ERROR_BUFFER_OVERFLOW) return;
    buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
  }
}

}  // namespace

std::vector<LocalInterface> InterfacesInChain(const IP_ADAPTER_INFO* first) {
  std::vector<LocalInterface> found;
  for (const IP_ADAPTER_INFO* adapter = first; adapter; adapter = adapter->Next) {
    for (const IP_ADDR_STRING* entry = &adapter->IpAddressList; entry; entry = entry->Next) {
      LocalInterface local;
      local.name = adapter->Description;
      if (!ParseAddressText(entry->IpAddress.String, local.address.data()) ||
          !ParseAddressText(entry->IpMask.String, local.netmask.data()) ||
          !CanStandForHost(local.address))
        continue;
      found.push_back(local);
    }
  }
  return found;
}

void VisitAdaptersInfo(const std::function<void(const IP_ADAPTER_INFO* first)>& visit) {
  // By full path: a bare name is looked for in the current folder first.
  HMODULE library = LoadLibraryA(PathInFolder(SystemFolder(), "iphlpapi.dll").c_str());
  if (!library) return;
  // Through void (*)(): GetProcAddress's generic type is not the function's.
  const auto getAdaptersInfo = reinterpret_cast<GetAdaptersInfoFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "GetAdaptersInfo")));
  if (getAdaptersInfo) AskAdapters(getAdaptersInfo, visit);
  FreeLibrary(library);
}
