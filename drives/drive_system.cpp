/*
 * Keeps one installed drive system pointer; ActiveDriveSystem uses the platform's while it is
 * null, and SetActiveDriveSystem swaps it.
 */
#include "drive_system.h"

#include <utility>

#include "platform_drive_system.h"

namespace {

DriveSystem*& InstalledSystem() {
  static DriveSystem* system = nullptr;
  return system;
}

}  // namespace

DriveSystem& ActiveDriveSystem() {
  return InstalledSystem() ? *InstalledSystem() : PlatformDriveSystem();
}

DriveSystem* SetActiveDriveSystem(DriveSystem* system) {
  return std::exchange(InstalledSystem(), system);
}
