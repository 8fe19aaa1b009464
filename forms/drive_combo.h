#pragma once
// The Network Drive combo box's texts, and the drive name read back from them or from a
// Location text: the window's forms of the letters that drives/ offers.

#include <string>
#include <vector>

#include "drives/network_drive_letters.h"

struct DriveComboItems {
  std::vector<std::string> texts;
  int selectedIndex;  // -1 for none
};

// Each letter in order as "G:" alone or, when mapped, as "G: \\server\share"; selects the first
// one not mapped.
DriveComboItems DriveComboItemsFor(const std::vector<NetworkDriveLetter>& letters);

// The letter and colon that begin a combo item or a Location text (such as "G:" of
// "G: \\SRV\music"): its first two characters, fewer when the text is shorter.
std::string DriveNameOf(const char* text);
