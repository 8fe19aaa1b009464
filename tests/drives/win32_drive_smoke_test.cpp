// The real drive and version calls under Windows (here: Wine): the table refreshes, the
// system drive is never offered, and the version query decodes the release the system claims.

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
#include "drives/network_drive_letters.h"
#include "drives/windows_version.h"
#include "tests/drives/fixed_version.h"
#include "tests/support/seam_guard.h"
#include "tests/support/wine_process.h"

namespace {

TEST(Win32DriveSystemTest, RefreshesTheTableFromTheRealConnections) {
  // Clearing first ensures that every entry afterwards comes from this refresh.
  ResetMappedDriveTable();
  RefreshMappedDrives();
  for (int index = 0; index < kDriveLetterCount; ++index) {
    const MappedDriveEntry& entry = MappedDriveTable[index];
    // Entry index 0 must be "A:", index 2 "C:", and so on, whatever the machine has mapped.
    EXPECT_EQ((std::string{static_cast<char>('A' + index), ':'}), entry.drive);
    // Whatever the machine has, an entry is either cleared or a usable mapping.
    if (entry.server[0] == '\0') {
      EXPECT_STREQ("", entry.share) << entry.drive;
    }
  }
  // The system drive must never show up as a mapping.
  EXPECT_FALSE(IsMapped(MappedDriveTable['C' - 'A']));
}

TEST(Win32DriveSystemTest, TheSystemDriveIsFixedAndNeverOffered) {
  DriveSystem& drives = ActiveDriveSystem();
  // The real C: must report fixed and must not be offered.
  EXPECT_EQ(kDriveFixed, drives.QueryDriveType("C:"));
  EXPECT_FALSE(IsNetworkDriveLetter('C'));

  RefreshMappedDrives();
  const std::vector<NetworkDriveLetter> letters = NetworkDriveLetters();
  ASSERT_FALSE(letters.empty());
  bool someLetterFree = false;
  for (const NetworkDriveLetter& offered : letters) {
    // Every offered letter is D or later, and its real type is none of the four local kinds. At
    // least one offered letter must have no remote name.
    EXPECT_GE(offered.letter, 'D');
    const std::string drive{offered.letter, ':'};
    const uint32_t type = drives.QueryDriveType(drive.c_str());
    EXPECT_TRUE(type != kDriveFixed && type != kDriveCdRom && type != kDriveRamDisk &&
                type != kDriveRemovable)
        << drive << " has type " << type;
    someLetterFree = someLetterFree || offered.remoteName.empty();
  }
  EXPECT_TRUE(someLetterFree);
}

TEST(Win32DriveSystemTest, QueriesOfAFreeLetterFailWithoutHarm) {
  DriveSystem& drives = ActiveDriveSystem();
  const char* freeLetter = nullptr;
  for (const char* letter : {"Q:", "R:", "S:", "T:"}) {
    // Takes the first of Q: to T: that has no root directory; the test stops if none is free.
    if (drives.QueryDriveType(letter) == kDriveNoRootDir) {
      freeLetter = letter;
      break;
    }
  }
  ASSERT_NE(nullptr, freeLetter) << "no free letter among Q: to T:";

  char remoteName[256] = "untouched";
  uint32_t size = sizeof remoteName;
  // The buffer starts as "untouched" with room for 256 bytes. The query, the cancel and the add on
  // the free letter must all fail.
  EXPECT_NE(kNoError, drives.GetConnection(freeLetter, remoteName, size));
  EXPECT_NE(kNoError, drives.CancelConnection(freeLetter, kConnectUpdateProfile, false));
  // Loopback only, and not remembered: nothing leaves the machine or stays in the profile.
  EXPECT_NE(kNoError, drives.AddConnection(freeLetter, "\\\\127.0.0.1\\dunmere-none", "", "", 0));
}

TEST(Win32WindowsVersionTest, DecodesTheReleaseThatTheSystemClaims) {
  // Runs only under Wine, which can report another release to the probe program.
  if (!RunningUnderWine()) GTEST_SKIP() << "only Wine can pretend to be another release";
  const std::string probeFile = "windows_version_probe.exe";
  WineReleaseForProgram release(probeFile);

  struct Expectation {
    const char* wineRelease;
    const char* printed;
  };
  // Wine's 95-family answers carry major and minor in the high 16 bits of the build number.
  const Expectation expectations[] = {
      {"win95", "1|Windows 95|1"},
      {"win98", "1|Windows 98 SE|6"},
      {"winme", "1|Windows ME|7"},
      {"nt351", "1|Windows NT 3.51|101"},
      {"nt40", "1|Windows NT 4|102"},
      {"win2k", "1|Windows 2000|103"},
      {"winxp", "1|Windows XP|104"},
      {"win2003", "1|unknown Windows version|0"},
      {"vista", "1|unknown Windows version|0"},
  };
  // For each release, the probe's whole output must match. 2003 and Vista fall outside the table
  // and come out unknown with code 0.
  for (const Expectation& expectation : expectations) {
    SCOPED_TRACE(expectation.wineRelease);
    ASSERT_TRUE(release.Set(expectation.wineRelease));
    EXPECT_EQ(std::string(expectation.printed) + "\r\n",  // text-mode output
              RunAndCapture(OwnDirectory() + probeFile));
  }
}

TEST(Win32WindowsVersionTest, TheGuardGoesBackToTheRealQuery) {
  std::string name;
  int code = -1;
  {
    // While the guard lives, the query gives no answer and the call returns 0. Once the guard's
    // scope ends, the real query answers again and the call returns 1.
    SeamGuard<VersionQuery> silent(SetVersionQuery, AnswerVersion(std::nullopt));
    EXPECT_EQ(0, GetWindowsVersion(name, code));
  }
  EXPECT_EQ(1, GetWindowsVersion(name, code));
}

}  // namespace
