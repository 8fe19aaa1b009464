#include "drives/share_mapping.h"

#include "drives/drive_system.h"

std::string DriveNameOf(const char* text) {
  return std::string(text).substr(0, 2);
}

std::string RemoteNameOf(const char* adapterName, const char* shareName) {
  return std::string("\\\\") + adapterName + "\\" + shareName;
}

PromptOrder PromptOrderFor(const std::string& releaseName) {
  return releaseName.find("NT") != std::string::npos ? PromptOrder::kBeforeMapping
                                                     : PromptOrder::kAfterAFailure;
}

uint32_t MapShare(const std::string& driveName, const std::string& remoteName, PromptOrder order,
                  const char* password, const char* userName,
                  const std::function<void()>& prompt) {
  DriveSystem& drives = ActiveDriveSystem();
  drives.CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
  const auto attempt = [&] {
    return drives.AddConnection(driveName.c_str(), remoteName.c_str(), password, userName,
                                kConnectUpdateProfile);
  };
  if (order == PromptOrder::kBeforeMapping) {
    prompt();
    return attempt();
  }
  const uint32_t first = attempt();
  if (first == kNoError) return first;
  prompt();
  return attempt();
}

uint32_t UnmapDrive(const std::string& driveName) {
  return ActiveDriveSystem().CancelConnection(driveName.c_str(), kConnectUpdateProfile, false);
}
