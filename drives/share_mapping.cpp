/*
 * Builds \\server\share names, refuses adapter and share names that must not be connected to, and
 * maps or unmaps a letter through the active drive system. MapShare itself checks no names; it
 * connects whatever remote name it is given. PromptOrderFor turns a release name into the order in
 * which MapShare asks for credentials and attempts the connection.
 */
#include "drives/share_mapping.h"

#include <algorithm>
#include <string_view>

#include "drives/drive_system.h"

std::string RemoteNameOf(const char* serverName, const char* shareName) {
  return std::string("\\\\") + serverName + "\\" + shareName;
}

namespace {

// The longest NetBIOS name: 16 bytes, the last one the type of service.
constexpr size_t kNetBiosNameBytes = 15;

bool IsNetBiosNameByte(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  // Bytes from 0x80 up pass, so names in the ANSI code page are kept; e.g. "NAS$" passes and
  // "nas.local" fails on the dot.
  return c >= 0x20 && c != 0x7F &&
         std::string_view("./\\:*?\"<>|@").find(byte) == std::string_view::npos;
}

bool IsPathCharacter(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return c >= 0x20 && c != 0x7F && c != '\\' && c != '/' && c != ':';
}

}  // namespace

std::optional<std::string> ShareNameRefusal(const char* shareName) {
  const std::string share = shareName;
  if (share.empty()) return std::string("the share's name is empty");
  if (!std::all_of(share.begin(), share.end(), IsPathCharacter))
    return std::string("the share's name holds '\\', '/', ':' or a control byte");
  return std::nullopt;
}

std::optional<std::string> ComputerNameRefusal(const char* adapterName) {
  const std::string name = adapterName;
  // The size is counted in bytes, not characters: 15 bytes pass and 16 fail.
  if (name.empty() || name.size() > kNetBiosNameBytes ||
      !std::all_of(name.begin(), name.end(), IsNetBiosNameByte))
    return std::string(
        "the adapter's name is no NetBIOS name (1 to 15 bytes, none of . \\ / : * ? \" < > | @ "
        "or a control byte)");
  return std::nullopt;
}

std::optional<std::string> RemoteNameRefusal(const char* adapterName, const char* shareName) {
  if (auto refusal = ComputerNameRefusal(adapterName)) return refusal;
  return ShareNameRefusal(shareName);
}

PromptOrder PromptOrderFor(const std::string& releaseName) {
  // The match is case-sensitive: "Windows NT 4" gives kBeforeMapping, while "Windows 2000",
  // "Windows XP" and the unknown name give kAfterAFailure.
  return releaseName.find("NT") != std::string::npos ? PromptOrder::kBeforeMapping
                                                     : PromptOrder::kAfterAFailure;
}

uint32_t MapShare(const std::string& driveName, const std::string& remoteName, PromptOrder order,
                  ShareCredentials first, const CredentialsPrompt& prompt) {
  DriveSystem& drives = ActiveDriveSystem();
  // The result is ignored, so a letter that had no connection still gets mapped.
  drives.CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
  const auto attempt = [&](const ShareCredentials& credentials) {
    return drives.AddConnection(driveName.c_str(), remoteName.c_str(), credentials.password.c_str(),
                                credentials.userName.c_str(), kConnectUpdateProfile);
  };
  // Here `first` is never tried, and the prompt is called exactly once.
  if (order == PromptOrder::kBeforeMapping) return attempt(prompt());
  const uint32_t result = attempt(first);
  if (result == kNoError) return result;
  return attempt(prompt());
}

uint32_t UnmapDrive(const std::string& driveName) {
  return ActiveDriveSystem().CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
}
