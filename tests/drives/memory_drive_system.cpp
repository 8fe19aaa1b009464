/*
 * Implements DriveSystem in memory for tests, with one slot per letter from A to Z. Each slot
 * holds an optional connection, an optional fixed drive type and optional forced failures, and the
 * set-up methods fill these slots. GetConnection, QueryDriveType, AddConnection and
 * CancelConnection read or change the slots, then put their arguments and result in a DriveCall
 * and append it through Record. The record therefore lists calls in the order they were made, with
 * Note entries in between.
 */
#include "memory_drive_system.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

// \\server\share with a non-empty server and share.
bool IsUncName(const std::string& name) {
  // The shortest accepted form is five characters: two backslashes, a server, a separator and a
  // share. separator > 2 keeps the server non-empty and separator + 1 < size keeps the share
  // non-empty, so "\\\\SRV\\" is refused. Only the first separator is checked, so
  // "\\\\SRV\\music\\old" passes.
  if (name.size() < 5 || name.compare(0, 2, "\\\\") != 0) return false;
  const size_t separator = name.find('\\', 2);
  return separator != std::string::npos && separator > 2 && separator + 1 < name.size();
}

// Keeps a null pointer apart from empty text, so the record can tell a null password or user name
// from "".
std::optional<std::string> TextOrNull(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

DriveCall NewCall(DriveCall::Kind kind, const char* name) {
  DriveCall call;
  call.kind = kind;
  // A null name is recorded as "".
  call.name = TextOrNull(name).value_or("");
  return call;
}

}  // namespace

size_t MemoryDriveSystem::IndexOf(char letter) {
  // The cast to unsigned char keeps negative chars away from toupper. 'g' and 'G' both give index
  // 6, and anything outside A to Z throws, including set-up calls with such a letter.
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') throw std::invalid_argument("not a drive letter");
  return static_cast<size_t>(upper - 'A');
}

MemoryDriveSystem::Letter& MemoryDriveSystem::At(char letter) {
  return letters_[IndexOf(letter)];
}

// The letter named by "X:" (or "X:\" for a root path), in either case; nullptr otherwise.
MemoryDriveSystem::Letter* MemoryDriveSystem::Find(const char* localName, bool rootAllowed) {
  // A null name matches no letter, which callers turn into their bad-device or not-connected
  // result.
  if (localName == nullptr) return nullptr;
  const std::string name(localName);
  const bool letterAndColon =
      name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (!letterAndColon) return nullptr;
  // "G:" always matches. "G:\\" matches only when rootAllowed is set, as for QueryDriveType. "G:x"
  // and "G:\\x" match nothing.
  if (name.size() == 2 || (rootAllowed && name == name.substr(0, 2) + "\\")) return &At(name[0]);
  return nullptr;
}

// Takes the finished call and returns its result, so each drive call can end with return
// Record(call).
uint32_t MemoryDriveSystem::Record(DriveCall call) {
  calls_.push_back(call);
  return call.result;
}

void MemoryDriveSystem::Connect(char letter, const std::string& remoteName) {
  // Replaces any earlier connection and does not check that the name is UNC.
  At(letter).connection = remoteName;
}

void MemoryDriveSystem::SetDriveType(char letter, uint32_t type) {
  At(letter).driveType = type;
}

// The failure stays in place for every later query of that letter.
void MemoryDriveSystem::FailConnectionQuery(char letter, uint32_t result) {
  At(letter).queryFailure = result;
}

void MemoryDriveSystem::FailCancel(char letter, uint32_t result) {
  At(letter).cancelFailure = result;
}

void MemoryDriveSystem::RequireCredentials(const std::string& userName,
                                           const std::string& password) {
  // Replaces an earlier requirement. Requiring ("", "") still refuses null pointers, because a
  // nullopt never equals a string.
  requiredCredentials_ = std::make_pair(userName, password);
}

void MemoryDriveSystem::FailConnections(uint32_t result) {
  // Checked after the letter but before everything else, so even a taken letter reports this
  // result.
  connectionFailure_ = result;
}

void MemoryDriveSystem::SetErrorText(uint32_t code, const std::string& text) {
  errorTexts_[code] = text;
}

void MemoryDriveSystem::SetProviderErrorText(const std::string& text) {
  providerErrorText_ = text;
}

std::string MemoryDriveSystem::ErrorText(uint32_t code) {
  const auto found = errorTexts_.find(code);
  // Codes with no text give an empty string.
  return found == errorTexts_.end() ? std::string() : found->second;
}

std::string MemoryDriveSystem::ProviderErrorText() {
  return providerErrorText_;
}

std::optional<std::string> MemoryDriveSystem::ConnectionOf(char letter) const {
  // Goes through IndexOf because At is not const.
  return letters_[IndexOf(letter)].connection;
}

// Notes skip Record and keep result 0.
void MemoryDriveSystem::Note(const std::string& what) {
  DriveCall note;
  note.kind = DriveCall::Kind::kNote;
  note.name = what;
  calls_.push_back(note);
}

// Returns copies, in the order of the record.
std::vector<DriveCall> MemoryDriveSystem::CallsOf(DriveCall::Kind kind) const {
  std::vector<DriveCall> matching;
  for (const DriveCall& call : calls_) {
    if (call.kind == kind) matching.push_back(call);
  }
  return matching;
}

uint32_t MemoryDriveSystem::GetConnection(const char* localName, char* remoteName, uint32_t& size) {
  DriveCall call = NewCall(DriveCall::Kind::kGetConnection, localName);
  // Kept before size may be overwritten, so tests can see what the caller offered.
  call.sizeGiven = size;
  Letter* letter = Find(localName, false);
  if (letter == nullptr) {
    call.result = kErrorBadDevice;
  } else if (letter->queryFailure) {
    call.result = *letter->queryFailure;
  } else if (!letter->connection) {
    call.result = kErrorNotConnected;
  } else if (letter->connection->size() + 1 > size) {
    // Like the platform: the name does not fit with its terminator, so nothing is written
    // and the capacity needed comes back in size.
    size = static_cast<uint32_t>(letter->connection->size() + 1);
    call.result = kErrorMoreData;
  } else {
    // Copies the terminator too.
    std::memcpy(remoteName, letter->connection->c_str(), letter->connection->size() + 1);
    call.result = kNoError;
  }
  return Record(call);
}

uint32_t MemoryDriveSystem::QueryDriveType(const char* rootPath) {
  DriveCall call = NewCall(DriveCall::Kind::kQueryDriveType, rootPath);
  const Letter* letter = Find(rootPath, true);
  if (letter == nullptr) {
    call.result = kDriveNoRootDir;
  } else if (letter->driveType) {
    call.result = *letter->driveType;
  } else {
    call.result = letter->connection ? kDriveRemote : kDriveNoRootDir;
  }
  return Record(call);
}

uint32_t MemoryDriveSystem::AddConnection(const char* localName, const char* remoteName,
                                          const char* password, const char* userName,
                                          uint32_t flags) {
  DriveCall call = NewCall(DriveCall::Kind::kAddConnection, localName);
  call.remoteName = TextOrNull(remoteName).value_or("");
  call.password = TextOrNull(password);
  call.userName = TextOrNull(userName);
  call.flags = flags;
  Letter* letter = Find(localName, false);
  // Evaluated before any check but used only after the others pass.
  const bool credentialsAccepted =
      !requiredCredentials_ || (call.userName == requiredCredentials_->first &&
                                call.password == requiredCredentials_->second);
  if (letter == nullptr) {
    call.result = kErrorBadDevice;
  } else if (connectionFailure_) {
    call.result = *connectionFailure_;
  } else if (letter->connection || (letter->driveType && IsLocalMedium(*letter->driveType))) {
    call.result = kErrorAlreadyAssigned;
  } else if (!IsUncName(call.remoteName)) {
    call.result = kErrorBadNetName;
  } else if (!credentialsAccepted) {
    call.result = kErrorLogonFailure;
  } else {
    // The drive type is left alone, so a letter with a set type keeps reporting it after the
    // mapping.
    letter->connection = call.remoteName;
    call.result = kNoError;
  }
  return Record(call);
}

uint32_t MemoryDriveSystem::CancelConnection(const char* name, uint32_t flags, bool force) {
  DriveCall call = NewCall(DriveCall::Kind::kCancelConnection, name);
  call.flags = flags;
  // flags and force are only recorded and never change the outcome.
  call.force = force;
  Letter* letter = Find(name, false);
  // A bad name and a free letter both give kErrorNotConnected. A forced cancel failure only
  // matters on a connected letter.
  if (letter == nullptr || !letter->connection) {
    call.result = kErrorNotConnected;
  } else if (letter->cancelFailure) {
    call.result = *letter->cancelFailure;
  } else {
    letter->connection.reset();
    call.result = kNoError;
  }
  return Record(call);
}
