#pragma once
// This host's SMB client as the Windows registry tells it, read only: whether the SMB 1.0
// client is there, whether guest logons without a password are allowed, and whether every
// connection must be signed. The reading of the values is pure and builds everywhere; the
// registry is read in smb_client_win32.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The registry's values as they were found; a value that is absent (or of another type) is
// nothing.
struct SmbClientRegistry {
  bool ntFamily = true;       // the Windows 95 family has none of these settings
  uint32_t majorVersion = 0;  // of the version answer: 6 (Vista) on, SMB 1.0 is a driver service
  std::optional<uint32_t> build;  // Windows NT\CurrentVersion CurrentBuildNumber
  std::string edition;            // Windows NT\CurrentVersion EditionID
  bool smb1Service = false;       // the key Services\mrxsmb10 is there
  std::optional<uint32_t> smb1Start;
  std::optional<std::vector<std::string>> workstationDependsOn;
  std::optional<uint32_t> guestPolicy;     // the policy's AllowInsecureGuestAuth
  std::optional<uint32_t> guestParameter;  // the Workstation parameter of that name
  std::optional<uint32_t> requireSigning;  // RequireSecuritySignature
};

enum class Smb1Client { kBuiltIn, kEnabled, kDisabled, kNotInstalled };

// One setting: what it is, and where that was read (or what release decides it).
struct SmbSetting {
  std::string value;
  std::string source;
};

struct SmbClientFinding {
  Smb1Client smb1 = Smb1Client::kBuiltIn;
  bool guestAllowed = true;
  bool guestByPolicy = false;  // the policy decides, not the Workstation parameter
  bool signingRequired = false;
  uint32_t build = 0;  // 0 when not told
  SmbSetting smb1Text, guestText, signingText;
};

// Build numbers of the releases whose defaults differ.
constexpr uint32_t kBuildWindows8 = 9200;
constexpr uint32_t kBuildWindows10 = 10240;
constexpr uint32_t kBuildWindows10_1709 = 16299;
constexpr uint32_t kBuildWindows11_24H2 = 26100;

// The keys read, under HKEY_LOCAL_MACHINE ("HKLM\\" in what doctor says).
extern const char kReleaseKey[];
extern const char kSmb1ServiceKey[];
extern const char kWorkstationKey[];
extern const char kWorkstationParametersKey[];
extern const char kWorkstationPolicyKey[];

SmbClientFinding ReadSmbClient(const SmbClientRegistry& registry);

// The platform's reading of the registry; nothing where there is no registry to read.
std::optional<SmbClientRegistry> ReadSmbClientRegistry();
