#pragma once
// A drive system held in memory for tests: connections and drive types are set up by the test,
// the calls behave like the platform's (sizes, error codes), and every call is recorded in order,
// together with the notes a test adds where something else happened (a prompt, say).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drives/drive_system.h"

struct DriveCall {
  enum class Kind { kGetConnection, kQueryDriveType, kAddConnection, kCancelConnection, kNote };
  Kind kind = Kind::kGetConnection;
  std::string name;                     // local name, root path or name to cancel, as given;
                                        // the text of a note
  std::string remoteName;               // AddConnection
  std::optional<std::string> password;  // AddConnection; nullopt for a null pointer
  std::optional<std::string> userName;  // AddConnection; nullopt for a null pointer
  uint32_t flags = 0;                   // AddConnection, CancelConnection
  bool force = false;                   // CancelConnection
  uint32_t sizeGiven = 0;               // GetConnection: the size on entry
  uint32_t result = 0;
};

class MemoryDriveSystem final : public DriveSystem {
 public:
  // Set-up. Letters are 'A' to 'Z'.
  void Connect(char letter, const std::string& remoteName);
  // Fixes the type reported for the letter; without it a connected letter reports kDriveRemote
  // and a free one kDriveNoRootDir.
  void SetDriveType(char letter, uint32_t type);
  // GetConnection of the letter then returns result without writing anything.
  void FailConnectionQuery(char letter, uint32_t result);
  // CancelConnection of the letter then returns result and keeps the connection.
  void FailCancel(char letter, uint32_t result);
  // AddConnection then fails with kErrorLogonFailure unless given exactly these credentials.
  void RequireCredentials(const std::string& userName, const std::string& password);
  // AddConnection then fails with result, whatever it is given.
  void FailConnections(uint32_t result);
  // The texts that ErrorText gives for the code, and ProviderErrorText.
  void SetErrorText(uint32_t code, const std::string& text);
  void SetProviderErrorText(const std::string& text);

  // State and record.
  std::optional<std::string> ConnectionOf(char letter) const;
  const std::vector<DriveCall>& Calls() const { return calls_; }
  std::vector<DriveCall> CallsOf(DriveCall::Kind kind) const;
  void ClearCalls() { calls_.clear(); }
  // Adds a note to the record, after the calls made so far.
  void Note(const std::string& what);

  uint32_t GetConnection(const char* localName, char* remoteName, uint32_t& size) override;
  uint32_t QueryDriveType(const char* rootPath) override;
  uint32_t AddConnection(const char* localName, const char* remoteName, const char* password,
                         const char* userName, uint32_t flags) override;
  uint32_t CancelConnection(const char* name, uint32_t flags, bool force) override;
  std::string ErrorText(uint32_t code) override;
  std::string ProviderErrorText() override;

 private:
  struct Letter {
    std::optional<std::string> connection;
    std::optional<uint32_t> driveType;
    std::optional<uint32_t> queryFailure;
    std::optional<uint32_t> cancelFailure;
  };
  static size_t IndexOf(char letter);
  Letter& At(char letter);
  Letter* Find(const char* localName, bool rootAllowed);
  uint32_t Record(DriveCall call);

  std::array<Letter, 26> letters_;
  std::optional<std::pair<std::string, std::string>> requiredCredentials_;
  std::optional<uint32_t> connectionFailure_;
  std::map<uint32_t, std::string> errorTexts_;
  std::string providerErrorText_;
  std::vector<DriveCall> calls_;
};
