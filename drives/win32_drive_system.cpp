// The real drive calls: MPR for the connections and the provider's texts, KERNEL32 for the
// drive types and the system's texts.

#include <windows.h>
#include <winnetwk.h>

#include <cstring>
#include <string>

#include "platform_drive_system.h"

namespace {

// A text of the system without the line break and the spaces it ends with.
std::string TrimmedText(const char* text, size_t length) {
  while (length > 0 &&
         (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
    --length;
  return std::string(text, length);
}

class Win32DriveSystem final : public DriveSystem {
 public:
  uint32_t GetConnection(const char* localName, char* remoteName, uint32_t& size) override {
    DWORD length = size;
    const DWORD result = WNetGetConnectionA(localName, remoteName, &length);
    size = length;
    return result;
  }

  uint32_t QueryDriveType(const char* rootPath) override { return GetDriveTypeA(rootPath); }

  uint32_t AddConnection(const char* localName, const char* remoteName, const char* password,
                         const char* userName, uint32_t flags) override {
    // Type "any" and no provider: the system picks the network that knows the server.
    NETRESOURCEA resource{};
    resource.dwType = RESOURCETYPE_ANY;
    resource.lpLocalName = const_cast<char*>(localName);
    resource.lpRemoteName = const_cast<char*>(remoteName);
    resource.lpProvider = nullptr;
    return WNetAddConnection2A(&resource, password, userName, flags);
  }

  uint32_t CancelConnection(const char* name, uint32_t flags, bool force) override {
    return WNetCancelConnection2A(name, flags, force ? TRUE : FALSE);
  }

  std::string ErrorText(uint32_t code) override {
    char text[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    return TrimmedText(text, length);
  }

  std::string ProviderErrorText() override {
    DWORD code = 0;
    char text[512];
    char provider[128];
    if (WNetGetLastErrorA(&code, text, sizeof text, provider, sizeof provider) != NO_ERROR)
      return {};
    text[sizeof text - 1] = '\0';
    return TrimmedText(text, std::strlen(text));
  }
};

}  // namespace

DriveSystem& PlatformDriveSystem() {
  static Win32DriveSystem system;
  return system;
}
