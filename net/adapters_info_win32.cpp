#include "net/adapters_info_win32.h"

#include "net/address_text.h"

namespace {

using GetAdaptersInfoFunction = DWORD(WINAPI*)(IP_ADAPTER_INFO* adapters, ULONG* size);

// Asks until the buffer is large enough (the list can grow between two calls).
std::vector<AddressOctets> AskAdapters(GetAdaptersInfoFunction getAdaptersInfo) {
  std::vector<IP_ADAPTER_INFO> buffer(4);
  for (int attempt = 0; attempt < 3; ++attempt) {
    ULONG size = ULONG(buffer.size() * sizeof(IP_ADAPTER_INFO));
    const DWORD result = getAdaptersInfo(buffer.data(), &size);
    if (result == ERROR_SUCCESS) return AdapterAddresses(buffer.data());
    if (result != ERROR_BUFFER_OVERFLOW) return {};
    buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
  }
  return {};
}

}  // namespace

std::vector<AddressOctets> AdapterAddresses(const IP_ADAPTER_INFO* first) {
  std::vector<AddressOctets> addresses;
  for (const IP_ADAPTER_INFO* adapter = first; adapter; adapter = adapter->Next) {
    AddressOctets address;
    if (ParseAddressText(adapter->IpAddressList.IpAddress.String, address.data()))
      addresses.push_back(address);
  }
  return addresses;
}

std::vector<AddressOctets> AdaptersInfoAddresses() {
  HMODULE library = LoadLibraryA("iphlpapi.dll");
  if (!library) return {};
  // Through void (*)(): GetProcAddress's generic type is not the function's.
  const auto getAdaptersInfo = reinterpret_cast<GetAdaptersInfoFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "GetAdaptersInfo")));
  std::vector<AddressOctets> addresses;
  if (getAdaptersInfo) addresses = AskAdapters(getAdaptersInfo);
  FreeLibrary(library);
  return addresses;
}
