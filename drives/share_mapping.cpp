#include "drives/share_mapping.h"

#include <algorithm>

#include "drives/drive_system.h"

std::string RemoteNameOf(const char* adapterName, const char* shareName) {
  return std::string("\\\\") + adapterName + "\\" + shareName;
}

namespace {

bool IsComputerNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

bool IsPathCharacter(unsigned char c) {
  return c >= 0x20 && c != 0x7F && c != '\\' && c != '/' && c != ':';
}

}  // namespace

std::optional<std::string> RemoteNameRefusal(const char* adapterName, const char* shareName) {
  const std::string name = adapterName;
  const std::string share = shareName;
  if (name.empty() || name.size() > 63 || name[0] == '.' ||
      !std::all_of(name.begin(), name.end(), IsComputerNameCharacter))
    return std::string(
        "the adapter's name is not a plain computer name (1 to 63 letters, digits, "
        "'-', '_' and '.')");
  for (const unsigned char c : share)
    if (!IsPathCharacter(c))
      return std::string("the share's name holds '\\', '/', ':' or a control byte");
  if (share.empty()) return std::string("the share's name is empty");
  return std::nullopt;
}

PromptOrder PromptOrderFor(const std::string& releaseName) {
  return releaseName.find("NT") != std::string::npos ? PromptOrder::kBeforeMapping
                                                     : PromptOrder::kAfterAFailure;
}

uint32_t MapShare(const std::string& driveName, const std::string& remoteName, PromptOrder order,
                  ShareCredentials first, const CredentialsPrompt& prompt) {
  DriveSystem& drives = ActiveDriveSystem();
  drives.CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
  const auto attempt = [&](const ShareCredentials& credentials) {
    return drives.AddConnection(driveName.c_str(), remoteName.c_str(), credentials.password.c_str(),
                                credentials.userName.c_str(), kConnectUpdateProfile);
  };
  if (order == PromptOrder::kBeforeMapping) return attempt(prompt());
  const uint32_t result = attempt(first);
  if (result == kNoError) return result;
  return attempt(prompt());
}

uint32_t UnmapDrive(const std::string& driveName) {
  return ActiveDriveSystem().CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
}
