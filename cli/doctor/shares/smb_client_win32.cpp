#include <windows.h>

#include "cli/doctor/shares/smb_client.h"
#include "drives/platform_version.h"

namespace {

// Asks for the registry's own view from a 32-bit program on 64-bit Windows (XP on; older
// releases refuse the flag).
REGSAM ReadAccess(const PlatformVersion& version) {
  const bool knowsViews =
      version.majorVersion > 5 || (version.majorVersion == 5 && version.minorVersion >= 1);
  return KEY_QUERY_VALUE | (knowsViews ? 0x0100 /* KEY_WOW64_64KEY */ : 0);
}

// The digits that begin the text, as a number (a build number is a few of them).
uint32_t DecimalNumber(const std::string& text) {
  uint32_t number = 0;
  for (size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
    number = number * 10 + static_cast<uint32_t>(text[i] - '0');
  return number;
}

class RegistryKey {
 public:
  RegistryKey(const char* path, REGSAM access) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool Open() const { return key_ != nullptr; }

  std::optional<uint32_t> Number(const char* name) const {
    DWORD type = 0, value = 0, size = sizeof value;
    if (!key_ ||
        RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
      return std::nullopt;
    return value;
  }

  // A REG_SZ, or each string of a REG_MULTI_SZ; nothing for another type or a long value.
  std::optional<std::vector<std::string>> Strings(const char* name, DWORD wanted) const {
    char data[1024];
    DWORD type = 0, size = sizeof data - 2;
    if (!key_ ||
        RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != wanted)
      return std::nullopt;
    // Two zeros after what was read: a value stored without its own still ends here.
    data[size] = data[size + 1] = '\0';
    std::vector<std::string> strings;
    for (const char* at = data; *at && at < data + size; at += strings.back().size() + 1)
      strings.emplace_back(at);
    return strings;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::optional<SmbClientRegistry> ReadSmbClientRegistry() {
  PlatformVersion version{};
  if (!QueryPlatformVersion(version)) return std::nullopt;
  SmbClientRegistry registry;
  registry.ntFamily = version.platformId == VER_PLATFORM_WIN32_NT;
  registry.majorVersion = version.majorVersion;
  if (!registry.ntFamily) return registry;
  const REGSAM access = ReadAccess(version);

  const RegistryKey release(kReleaseKey, access);
  if (const auto build = release.Strings("CurrentBuildNumber", REG_SZ); build && !build->empty())
    registry.build = DecimalNumber(build->front());
  if (const auto edition = release.Strings("EditionID", REG_SZ); edition && !edition->empty())
    registry.edition = edition->front();

  const RegistryKey smb1(kSmb1ServiceKey, access);
  registry.smb1Service = smb1.Open();
  registry.smb1Start = smb1.Number("Start");
  const RegistryKey workstation(kWorkstationKey, access);
  registry.workstationDependsOn = workstation.Strings("DependOnService", REG_MULTI_SZ);
  const RegistryKey parameters(kWorkstationParametersKey, access);
  registry.guestParameter = parameters.Number("AllowInsecureGuestAuth");
  registry.requireSigning = parameters.Number("RequireSecuritySignature");
  const RegistryKey policy(kWorkstationPolicyKey, access);
  registry.guestPolicy = policy.Number("AllowInsecureGuestAuth");
  return registry;
}
