/*
 * Turns the platform's version answer into a release name and code, asking either an installed
 * test query or the platform's own. The platform id picks the family decoder, and a combination
 * that no step matches gives kUnknownWindowsVersion with code 0. Codes run from 1 to 7 for the 95
 * family, from 101 to 104 for NT, and 201 for CE.
 */
#include "windows_version.h"

#include <utility>

#include "platform_version.h"

namespace {

constexpr uint32_t kPlatform95Family = 1;
constexpr uint32_t kPlatformNtFamily = 2;
constexpr uint32_t kPlatformCe = 3;

VersionQuery& InstalledQuery() {
  static VersionQuery query;
  return query;
}

bool AskVersion(PlatformVersion& version) {
  // An empty std::function converts to false, which is what lets SetVersionQuery with an empty
  // query restore the platform's.
  return InstalledQuery() ? InstalledQuery()(version) : QueryPlatformVersion(version);
}

WindowsRelease Decode95Family(uint32_t major, uint32_t minor, uint32_t build) {
  if (major != 4) return {kUnknownWindowsVersion, 0};
  // A build below 950 with minor under 10, or below 1998 with minor 10, matches no branch and
  // falls through to the unknown result.
  if (minor < 10) {
    if (build == 950) return {"Windows 95", 1};
    if (build >= 951 && build <= 1080) return {"Windows 95 SP1", 2};
    if (build > 1080) return {"Windows 95 OSR2", 3};
  } else if (minor == 10) {
    if (build == 1998) return {"Windows 98", 4};
    if (build >= 1999 && build <= 2182) return {"Windows 98 SP1", 5};
    if (build >= 2183) return {"Windows 98 SE", 6};
  } else if (minor == 90) {
    return {"Windows ME", 7};
  }
  return {kUnknownWindowsVersion, 0};
}

WindowsRelease DecodeNtFamily(uint32_t major, uint32_t minor) {
  if (major == 3 && minor == 51) return {"Windows NT 3.51", 101};
  if (major == 4 && minor == 0) return {"Windows NT 4", 102};
  if (major == 5 && minor == 0) return {"Windows 2000", 103};
  if (major == 5 && minor == 1) return {"Windows XP", 104};
  return {kUnknownWindowsVersion, 0};
}

}  // namespace

WindowsRelease DecodeWindowsVersion(uint32_t platformId, uint32_t majorVersion,
                                    uint32_t minorVersion, uint32_t buildNumber) {
  switch (platformId) {
    case kPlatform95Family:
      // The 95 family puts major and minor in the high 16 bits of the build number.
      return Decode95Family(majorVersion, minorVersion, buildNumber & 0xFFFFu);
    case kPlatformNtFamily: return DecodeNtFamily(majorVersion, minorVersion);
    case kPlatformCe: return {"Windows CE", 201};
    default: return {kUnknownWindowsVersion, 0};
  }
}

int GetWindowsVersion(std::string& name, int& code) {
  name = kUnknownWindowsVersion;
  code = 0;
  PlatformVersion version{};
  if (!AskVersion(version)) return 0;
  const WindowsRelease release = DecodeWindowsVersion(version.platformId, version.majorVersion,
                                                      version.minorVersion, version.buildNumber);
  name = release.name;
  code = release.code;
  return 1;
}

VersionQuery SetVersionQuery(VersionQuery query) {
  return std::exchange(InstalledQuery(), std::move(query));
}
