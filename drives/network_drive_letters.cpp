#include "drives/network_drive_letters.h"

#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
#include "drives/share_mapping.h"

namespace {

// A:, B: and C: are the floppy and system letters and are never offered, whatever their type.
constexpr char kFirstOfferedLetter = 'D';

}  // namespace

bool IsNetworkDriveLetter(char letter) {
  const std::string drive{letter, ':'};
  const uint32_t driveType = ActiveDriveSystem().QueryDriveType(drive.c_str());
  return letter >= kFirstOfferedLetter && letter <= 'Z' && !IsLocalMedium(driveType);
}

std::vector<NetworkDriveLetter> NetworkDriveLetters() {
  std::vector<NetworkDriveLetter> letters;
  for (int index = 0; index < kDriveLetterCount; ++index) {
    // The letter comes from the position, not from the entry's drive text, so a table that
    // was never refreshed still gives the right letters.
    const char letter = static_cast<char>('A' + index);
    if (!IsNetworkDriveLetter(letter)) continue;
    const MappedDriveEntry& entry = MappedDriveTable[index];
    letters.push_back({letter, IsMapped(entry) ? RemoteNameOf(entry.server, entry.share) : ""});
  }
  return letters;
}
