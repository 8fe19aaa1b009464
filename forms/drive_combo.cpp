/*
 * Turns the offered letters into combo texts and reads a drive name back from one.
 */
#include "forms/drive_combo.h"

DriveComboItems DriveComboItemsFor(const std::vector<NetworkDriveLetter>& letters) {
  DriveComboItems items{{}, -1};
  for (const NetworkDriveLetter& offered : letters) {
    const std::string drive{offered.letter, ':'};
    if (!offered.remoteName.empty()) {
      items.texts.push_back(drive + " " + offered.remoteName);
    } else {
      // Taken before the push, so it indexes the first free letter; e.g. mapped D: and free E:
      // give 1.
      if (items.selectedIndex < 0) items.selectedIndex = static_cast<int>(items.texts.size());
      items.texts.push_back(drive);
    }
  }
  return items;
}

std::string DriveNameOf(const char* text) {
  return std::string(text).substr(0, 2);
}
