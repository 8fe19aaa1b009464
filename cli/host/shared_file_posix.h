#pragma once
// The files in /tmp by which every user's runs of one network namespace take turns at the port.
// /tmp is sticky and world-writable, so a file there may have been made by anyone: it is opened
// without following a link and without waiting on a FIFO, and used only when it is a plain file
// with no other name. Its runs only lock it, so reading is all they need of it.

#include <string>

// "/tmp/dunmere-cli-13579-netN" and the suffix, N the network namespace's (a port belongs to one).
std::string SharedFilePath(const char* suffix);

struct SharedFileOpening {
  int file = -1;    // open for reading, when usable
  std::string why;  // else why not, such as "is not a plain file of its own"
};

// Opens the file at the path, making it (readable by every user, whatever the umask) when there
// is none, unless `create` is false.
SharedFileOpening OpenSharedFile(const std::string& path, bool create);

// Whether the path names the open file still: one locked after another run removed it is
// nobody's turn.
bool NamesFile(const std::string& path, int file);

// Removes the file at the path, when it is the open one still; the sticky directory lets only
// the file's owner remove it.
void RemoveSharedFile(const std::string& path, int file);
