#include "drives/share_mapping.h"

#include <cstring>

#include "tests/drives/drive_test_fixture.h"

namespace {

using Kind = DriveCall::Kind;

TEST(ShareMappingTexts, DriveNameIsTheFirstTwoCharacters) {
  EXPECT_EQ(DriveNameOf("G: \\\\SRV\\music"), "G:");
  EXPECT_EQ(DriveNameOf("F:"), "F:");
  EXPECT_EQ(DriveNameOf("F"), "F");
  EXPECT_EQ(DriveNameOf(""), "");
  EXPECT_EQ(RemoteNameOf("NAS-STUDIO", "music"), "\\\\NAS-STUDIO\\music");
}

TEST(ShareMappingTexts, OnlyTheNtNamesPromptBeforeMapping) {
  for (const char* release : {"Windows NT 3.51", "Windows NT 4"})
    EXPECT_EQ(PromptOrderFor(release), PromptOrder::kBeforeMapping) << release;
  for (const char* release : {"Windows 2000", "Windows XP", "Windows 98", "Windows 95",
                              "unknown Windows version"})
    EXPECT_EQ(PromptOrderFor(release), PromptOrder::kAfterAFailure) << release;
}

// The credentials as the window keeps them, and a prompt that counts its runs and may type.
class MapShareTest : public DriveTest {
 protected:
  uint32_t Map(PromptOrder order) {
    return MapShare("G:", "\\\\NAS\\music", order, password, userName, [this] {
      ++prompts;
      if (typed) {
        std::strcpy(userName, "alice");
        std::strcpy(password, "secret");
      }
    });
  }
  // Each AddConnection as (user name, password).
  std::vector<std::pair<std::string, std::string>> Attempts() const {
    std::vector<std::pair<std::string, std::string>> attempts;
    for (const DriveCall& call : drives.CallsOf(Kind::kAddConnection)) {
      EXPECT_EQ(call.name, "G:");
      EXPECT_EQ(call.remoteName, "\\\\NAS\\music");
      EXPECT_EQ(call.flags, kConnectUpdateProfile);
      attempts.emplace_back(call.userName.value_or("(null)"), call.password.value_or("(null)"));
    }
    return attempts;
  }

  char userName[17] = "";
  char password[17] = "";
  int prompts = 0;
  bool typed = true;
};

TEST_F(MapShareTest, OnNtThePromptComesFirstAndCancelStillMaps) {
  typed = false;  // the prompt is cancelled: the texts stay empty, and are passed as such
  EXPECT_EQ(Map(PromptOrder::kBeforeMapping), kNoError);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(Attempts(), (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
  EXPECT_EQ(drives.ConnectionOf('G'), "\\\\NAS\\music");
}

TEST_F(MapShareTest, ElsewhereNoPromptWhenTheFirstAttemptSucceeds) {
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kNoError);
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(Attempts().size(), 1u);
}

TEST_F(MapShareTest, ElsewhereAFailureBringsThePromptAndOneRetryWithWhatWasTyped) {
  drives.RequireCredentials("alice", "secret");
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kNoError);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(Attempts(),
            (std::vector<std::pair<std::string, std::string>>{{"", ""}, {"alice", "secret"}}));

  drives.ClearCalls();
  drives.RequireCredentials("bob", "other");
  std::strcpy(userName, "");
  std::strcpy(password, "");
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kErrorLogonFailure);
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(Attempts().size(), 2u);  // one retry only
}

TEST_F(MapShareTest, AMappedLetterIsCancelledFirstWithoutForce) {
  drives.Connect('G', "\\\\OLD\\stuff");
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kNoError);
  const std::vector<DriveCall>& calls = drives.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::kCancelConnection);
  EXPECT_EQ(calls[0].name, "G:");
  EXPECT_EQ(calls[0].flags, kConnectUpdateProfile);
  EXPECT_FALSE(calls[0].force);
  EXPECT_EQ(calls[1].kind, Kind::kAddConnection);
  EXPECT_EQ(drives.ConnectionOf('G'), "\\\\NAS\\music");
}

TEST_F(MapShareTest, TheCancelStaysDoneWhenTheMappingFails) {
  drives.Connect('G', "\\\\OLD\\stuff");
  drives.RequireCredentials("nobody", "ever");
  EXPECT_EQ(Map(PromptOrder::kBeforeMapping), kErrorLogonFailure);
  EXPECT_EQ(drives.ConnectionOf('G'), std::nullopt);
}

TEST_F(MapShareTest, UnmapCancelsWithoutForceAndFailsForAFreeLetter) {
  drives.Connect('H', "\\\\NAS\\docs");
  EXPECT_EQ(UnmapDrive("H:"), kNoError);
  EXPECT_EQ(drives.ConnectionOf('H'), std::nullopt);
  EXPECT_NE(UnmapDrive("H:"), kNoError);
  EXPECT_NE(UnmapDrive(""), kNoError);
  for (const DriveCall& call : drives.Calls()) {
    EXPECT_EQ(call.flags, kConnectUpdateProfile);
    EXPECT_FALSE(call.force);
  }
}

}  // namespace
