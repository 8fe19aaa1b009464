/*
 * Tests NetworkDriveLetters and IsNetworkDriveLetter against the in-memory drives of the DriveTest
 * fixture. Each test sets types and connections, refreshes the mapped table, clears the record and
 * then lists the letters. The tests expect A to C never to be offered, letters of a local-medium
 * type to be skipped, and a remote name only where the mapping is usable.
 */
#include "drives/network_drive_letters.h"

#include <ostream>
#include <string>
#include <vector>

#include "drive_test_fixture.h"

namespace {

// The letters in order, as one string ("FGH").
std::string LettersIn(const std::vector<NetworkDriveLetter>& letters) {
  std::string text;
  for (const NetworkDriveLetter& offered : letters) text += offered.letter;
  return text;
}

// The letters from..to, as one string.
std::string Letters(char from, char to) {
  std::string text;
  // Both ends are included: ('F', 'Z') gives 21 letters.
  for (char letter = from; letter <= to; ++letter) text += letter;
  return text;
}

// The remote name that comes with a letter; "(not offered)" when the letter is not listed.
std::string RemoteNameAt(const std::vector<NetworkDriveLetter>& letters, char letter) {
  // The first entry for the letter wins.
  for (const NetworkDriveLetter& offered : letters)
    if (offered.letter == letter) return offered.remoteName;
  return "(not offered)";
}

class NetworkDriveLettersTest : public DriveTest {
 protected:
  std::vector<NetworkDriveLetter> RefreshAndList() {
    // The refresh must come before the clear, so that Calls() afterwards holds only what the
    // listing asked.
    RefreshMappedDrives();
    drives.ClearCalls();
    return NetworkDriveLetters();
  }

  // Maps every letter from D: to Z: so that only what a test changes can be free.
  void MapDThroughZ() {
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
      // D gets "\\\\SRV\\shareD", and so on up to Z: 23 usable UNC mappings.
      drives.Connect(letter, std::string("\\\\SRV\\share") + letter);
    }
  }
};

TEST_F(NetworkDriveLettersTest, OffersFreeAndMappedLettersWithTheirRemoteNames) {
  // C and D are fixed and E is a CD drive, which leaves F to Z (21 letters). Only G carries a
  // remote name.
  drives.SetDriveType('C', kDriveFixed);
  drives.SetDriveType('D', kDriveFixed);
  drives.SetDriveType('E', kDriveCdRom);
  drives.Connect('G', "\\\\SRV\\music");

  const std::vector<NetworkDriveLetter> letters = RefreshAndList();

  EXPECT_EQ(LettersIn(letters), Letters('F', 'Z'));
  for (const NetworkDriveLetter& offered : letters) {
    EXPECT_EQ(offered.remoteName, offered.letter == 'G' ? "\\\\SRV\\music" : "") << offered.letter;
  }
}

TEST_F(NetworkDriveLettersTest, AsksTheTypeOfEveryLetterInOrderWithoutABackslash) {
  // Nothing is set up, so the listing must make exactly 26 type queries, from "A:" to "Z:", and no
  // other kind of call.
  RefreshAndList();
  std::vector<std::string> asked;
  for (const DriveCall& call : drives.Calls()) {
    EXPECT_EQ(DriveCall::Kind::kQueryDriveType, call.kind);
    asked.push_back(call.name);
  }
  std::vector<std::string> expected;
  // The initializer-list constructor makes the two characters "A:", not a repeat count.
  for (char letter : Letters('A', 'Z')) expected.push_back(std::string{letter, ':'});
  EXPECT_EQ(asked, expected);
}

TEST_F(NetworkDriveLettersTest, NeverOffersAThroughCWhateverTheirState) {
  // A is mapped, B has an unknown type and C is remote with a failing query. None of them is
  // listed, whatever its state.
  drives.Connect('A', "\\\\SRV\\floppy");   // a network drive, mapped
  drives.SetDriveType('B', kDriveUnknown);  // free
  drives.FailConnectionQuery('C', kErrorNoNetwork);
  drives.SetDriveType('C', kDriveRemote);  // a network drive whose query fails

  const std::vector<NetworkDriveLetter> letters = RefreshAndList();

  EXPECT_EQ(LettersIn(letters), Letters('D', 'Z'));
  for (char letter : {'A', 'B', 'C'}) {
    drives.ClearCalls();
    EXPECT_FALSE(IsNetworkDriveLetter(letter)) << letter;
    // Exactly one call per letter, so the type is asked before A to C are refused.
    EXPECT_EQ(drives.Calls().size(), 1u) << "the type is asked all the same";
  }
}

struct DriveTypeCase {
  uint32_t type;
  bool offered;
};

// Used by gtest to print a case when an expectation fails.
void PrintTo(const DriveTypeCase& example, std::ostream* out) {
  *out << "type " << example.type;
}

class DriveTypeFilter : public NetworkDriveLettersTest,
                        public ::testing::WithParamInterface<DriveTypeCase> {};

TEST_P(DriveTypeFilter, OffersOnlyLettersThatAreNoLocalMedium) {
  // D is the first candidate after A to C. If it is offered it heads the list and 23 letters come
  // back (D to Z); otherwise 22.
  drives.SetDriveType('D', GetParam().type);
  const std::vector<NetworkDriveLetter> letters = RefreshAndList();
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(GetParam().offered, letters.front().letter == 'D');
  EXPECT_EQ(GetParam().offered ? 23u : 22u, letters.size());
  EXPECT_EQ(GetParam().offered, IsNetworkDriveLetter('D'));
}

// The unlisted types 7 and 0xFFFFFFFF are offered like the remote ones; only the listed local
// types are removed.
INSTANTIATE_TEST_SUITE_P(
    DriveTypes, DriveTypeFilter,
    ::testing::Values(DriveTypeCase{kDriveUnknown, true}, DriveTypeCase{kDriveNoRootDir, true},
                      DriveTypeCase{kDriveRemovable, false}, DriveTypeCase{kDriveFixed, false},
                      DriveTypeCase{kDriveRemote, true}, DriveTypeCase{kDriveCdRom, false},
                      DriveTypeCase{kDriveRamDisk, false}, DriveTypeCase{7, true},
                      DriveTypeCase{0xFFFFFFFFu, true}));

TEST_F(NetworkDriveLettersTest, ANetworkDriveWithoutAUsableMappingHasNoRemoteName) {
  MapDThroughZ();
  // G's mapping has an empty share and K's query fails. Both letters are still offered, with an
  // empty remote name. M keeps its whole deeper path.
  drives.Connect('G', "\\\\SRV\\");  // empty share
  drives.FailConnectionQuery('K', kErrorNoNetwork);
  drives.Connect('M', "\\\\SRV\\music\\old");

  const std::vector<NetworkDriveLetter> letters = RefreshAndList();

  ASSERT_EQ(23u, letters.size());
  EXPECT_EQ("\\\\SRV\\shareD", RemoteNameAt(letters, 'D'));
  EXPECT_EQ("", RemoteNameAt(letters, 'G'));
  EXPECT_EQ("", RemoteNameAt(letters, 'K'));
  EXPECT_EQ("\\\\SRV\\music\\old", RemoteNameAt(letters, 'M'));
}

TEST_F(NetworkDriveLettersTest, NoLettersWhenEveryOneIsALocalMedium) {
  // With every letter a local medium, nothing is offered.
  for (char letter = 'A'; letter <= 'Z'; ++letter) drives.SetDriveType(letter, kDriveFixed);
  EXPECT_TRUE(RefreshAndList().empty());
}

TEST_F(NetworkDriveLettersTest, ATableNeverRefreshedStillGivesTheLetters) {
  drives.SetDriveType('D', kDriveFixed);
  // No refresh comes first: the letters still follow from the type queries, but every remote name
  // is empty.
  const std::vector<NetworkDriveLetter> letters = NetworkDriveLetters();
  EXPECT_EQ(LettersIn(letters), Letters('E', 'Z'));
  for (const NetworkDriveLetter& offered : letters) EXPECT_EQ(offered.remoteName, "");
}

}  // namespace
