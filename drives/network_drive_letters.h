#pragma once
// The drive letters that a share can be mapped to, as values: the letters the window's Network
// Drive list offers, each with the remote name it is mapped to.

#include <string>
#include <vector>

struct NetworkDriveLetter {
  char letter;             // 'D' to 'Z'
  std::string remoteName;  // "\\server\share" when MappedDriveTable maps the letter, else empty
};

// D: to Z:, when the active drive system says the letter is neither fixed, CD-ROM, RAM disk nor
// removable. Asks the letter's type in every case, also for A: to C:.
bool IsNetworkDriveLetter(char letter);

// Every such letter in order, asking the type of every letter from A: to Z:; the remote names
// come from MappedDriveTable (refreshed by the caller just before).
std::vector<NetworkDriveLetter> NetworkDriveLetters();
