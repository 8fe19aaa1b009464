#include "cli/drive_jobs/map_failure_advice.h"

#include <gtest/gtest.h>

#include <string>

#include "drives/drive_system.h"

namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

MapFailure ByName(uint32_t code) {
  return {code, "NAS-STUDIO", false, "The system's own words."};
}

// Each code of the table has a cause of its own, not the system's text, and names doctor exactly
// where doctor can read the cause (the name, the ports, the SMB client, the policies).
TEST(MapFailureAdvice, EachCodeOfTheTableGivesItsCauseAndTheNextStep) {
  const struct {
    uint32_t code;
    const char* inReason;
    const char* inHint;
    bool doctorTellsMore;
  } cases[] = {
      {kErrorBadNetPath, "NAS-STUDIO did not resolve", "--by-address", true},
      {kErrorBadNetName, "no share of that name", "dunmere-cli shares ADDR", true},
      {kErrorAlreadyAssigned, "letter is in use", "dunmere-cli unmap DRIVE", false},
      {kErrorInvalidPassword, "user name or the password", "--password-file", false},
      {kErrorLogonFailure, "user name or the password", "--user", false},
      {kErrorSessionCredentialConflict, "connected to \\\\NAS-STUDIO with other credentials",
       "net use \"\\\\NAS-STUDIO\" /delete", false},
      {kErrorNoNetwork, "Workstation service", "net start workstation", true},
      {kErrorNoNetOrBadPath, "Workstation service", "net start workstation", true},
      {kErrorGuestLogonBlocked, "guest logons", "what allowing it costs", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const MapFailureAdvice advice = AdviceOnMapFailure(ByName(c.code));
    EXPECT_TRUE(Holds(advice.reason, c.inReason)) << advice.reason;
    EXPECT_TRUE(Holds(advice.hint, c.inHint)) << advice.hint;
    EXPECT_FALSE(Holds(advice.reason, "own words")) << "the table's words, not the system's";
    EXPECT_EQ(Holds(advice.hint, "dunmere-cli doctor"), c.doctorTellsMore) << advice.hint;
  }
}

// Mapped by its address, the adapter's name plays no part: no resolution to blame, and
// --by-address is what was done already.
TEST(MapFailureAdvice, ByAddressNeitherBlamesTheNameNorSuggestsTheAddress) {
  for (const uint32_t code : {kErrorBadNetPath, kErrorBadNetName}) {
    MapFailure failure = ByName(code);
    failure.shownServer = "10.0.0.9";
    failure.byAddress = true;
    const MapFailureAdvice advice = AdviceOnMapFailure(failure);
    EXPECT_FALSE(Holds(advice.reason, "resolve")) << advice.reason;
    EXPECT_FALSE(Holds(advice.hint, "--by-address")) << advice.hint;
    EXPECT_TRUE(Holds(advice.hint, "dunmere-cli doctor")) << advice.hint;
  }
}

// The provider's own text for the extended error, the system's for a code outside the table.
TEST(MapFailureAdvice, TheSystemsWordsWhereTheTableHasNone) {
  const MapFailureAdvice extended = AdviceOnMapFailure(ByName(kErrorExtendedError));
  EXPECT_TRUE(Holds(extended.reason, "network provider")) << extended.reason;
  EXPECT_TRUE(Holds(extended.reason, ": The system's own words.")) << extended.reason;

  const MapFailureAdvice other = AdviceOnMapFailure(ByName(5));
  EXPECT_EQ(other.reason, "The system's own words.");
  EXPECT_TRUE(Holds(other.hint, "dunmere-cli doctor")) << other.hint;

  MapFailure silent = ByName(kErrorExtendedError);
  silent.systemText.clear();
  EXPECT_FALSE(Holds(AdviceOnMapFailure(silent).reason, ": ")) << "no empty text after a colon";
  silent.code = 5;
  EXPECT_FALSE(AdviceOnMapFailure(silent).reason.empty());
}

// unmap's and drives' failures: each code its cause and the next step; the system's words for
// the others.
TEST(MapFailureAdvice, UnmapAndDrivesSayWhyAndWhatToDo) {
  const struct {
    uint32_t code;
    const char* reason;
    const char* hint;
  } cases[] = {
      {kErrorNotConnected, "no network drive is mapped at this letter", "dunmere-cli drives"},
      {kErrorOpenFiles, "files or folders on the drive are open", "then unmap again"},
      {kErrorNoNetwork, "no network is available", "net start workstation"},
      {kErrorNoNetOrBadPath, "no network is available", "net start workstation"},
      {5, "Access is denied.", "dunmere-cli drives"},
  };
  for (const auto& c : cases) {
    const MapFailureAdvice advice = AdviceOnDriveFailure(c.code, "Access is denied.");
    EXPECT_EQ(advice.reason.rfind(c.reason, 0), 0u) << c.code << ": " << advice.reason;
    EXPECT_TRUE(Holds(advice.hint, c.hint)) << c.code << ": " << advice.hint;
  }
  EXPECT_FALSE(AdviceOnDriveFailure(5, "").reason.empty());
}

}  // namespace
