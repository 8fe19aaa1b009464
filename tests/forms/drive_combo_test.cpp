// The Network Drive combo's texts and default from the letters drives/ offers, and the drive
// name read back from a combo item or a Location text.

#include "forms/drive_combo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case runs DriveComboItemsFor over the letters in the order given. A letter with an empty
// remote name becomes "X:", and a mapped one becomes "X: " followed by its remote path exactly as
// given. selectedIndex is the position of the first letter with an empty remote name, or -1 when
// there is none or the list is empty. For example, with D and E mapped and G and K free, the
// result is 2.
TEST(DriveComboItems, TextsAreTheLetterAloneOrWithItsRemoteNameAndTheFirstFreeIsSelected) {
  struct Case {
    const char* what;
    std::vector<NetworkDriveLetter> letters;
    std::vector<std::string> texts;
    int selectedIndex;
  };
  const Case cases[] = {
      {"free, mapped, free",
       {{'F', ""}, {'G', "\\\\SRV\\music"}, {'H', ""}},
       {"F:", "G: \\\\SRV\\music", "H:"},
       0},
      {"the first free after mapped ones",
       {{'D', "\\\\SRV\\shareD"}, {'E', "\\\\SRV\\shareE"}, {'G', ""}, {'K', ""}},
       {"D: \\\\SRV\\shareD", "E: \\\\SRV\\shareE", "G:", "K:"},
       2},
      {"a deeper path as it is",
       {{'M', "\\\\SRV\\music\\old"}, {'N', ""}},
       {"M: \\\\SRV\\music\\old", "N:"},
       1},
      {"every letter mapped",
       {{'D', "\\\\SRV\\a"}, {'Z', "\\\\SRV\\z"}},
       {"D: \\\\SRV\\a", "Z: \\\\SRV\\z"},
       -1},
      {"no letters", {}, {}, -1},
  };
  for (const Case& c : cases) {
    const DriveComboItems items = DriveComboItemsFor(c.letters);
    EXPECT_EQ(items.texts, c.texts) << c.what;
    EXPECT_EQ(items.selectedIndex, c.selectedIndex) << c.what;
  }
}

// DriveNameOf keeps at most the first two characters. A text shorter than that comes back whole,
// so "F" stays "F" and an empty text stays empty.
TEST(DriveComboItems, DriveNameIsTheFirstTwoCharacters) {
  EXPECT_EQ(DriveNameOf("G: \\\\SRV\\music"), "G:");
  EXPECT_EQ(DriveNameOf("F:"), "F:");
  EXPECT_EQ(DriveNameOf("F"), "F");
  EXPECT_EQ(DriveNameOf(""), "");
}

}  // namespace
