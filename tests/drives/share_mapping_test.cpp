#include "drives/share_mapping.h"

#include <string>
#include <vector>

#include "tests/drives/drive_test_fixture.h"

namespace {

using Kind = DriveCall::Kind;

TEST(ShareMappingTexts, RemoteNameIsTheAdaptersNameAndTheShare) {
  EXPECT_EQ(RemoteNameOf("NAS-STUDIO", "music"), "\\\\NAS-STUDIO\\music");
}

// A name from a reply becomes a server part only when it is a NetBIOS computer name, as
// Windows 95 to XP accept one: what a DNS name or an address literal ('.'), '\\', '/', '@' (a
// UNC path over HTTP), ':' or a control byte would lead elsewhere, and the password with it.
TEST(ShareMappingTexts, OnlyNetBiosNamesAndPlainShareNamesMakeARemoteName) {
  const struct {
    const char* adapter;
    const char* share;
    bool allowed;
  } cases[] = {
      // Computer names that Windows accepts, each side of the line.
      {"NAS-STUDIO", "music", true},
      {"NAS$", "My Music", true},
      {"DISK#1", "music", true},
      {"(NAS)", "music", true},
      {"MY NAS", "music", true},
      {"B\xDCRO", "music", true},  // a letter of the ANSI code page
      {"nas_2", "music", true},
      {"A", "\xE9t\xE9", true},  // share names in the ANSI code page
      {"~!#%^&()-_{}'", "music", true},
      {"N", "music", true},
      {"NAS-STUDIO-0123", "music", true},    // 15 bytes
      {"NAS-STUDIO-01234", "music", false},  // 16: no NetBIOS name
      // Names of hosts anywhere: the password would go there.
      {"evil.example.com", "music", false},
      {"203.0.113.7", "music", false},
      {"nas_2.lan", "music", false},
      {".", "music", false},
      {"NAS.", "music", false},
      // Characters that lead the connection elsewhere or that no computer name holds.
      {"evil\\host", "music", false},
      {"evil/host", "music", false},
      {"evil@SSL@8443", "music", false},
      {"evil:80", "music", false},
      {"NAS*", "music", false},
      {"NAS?", "music", false},
      {"NAS\"", "music", false},
      {"<NAS>", "music", false},
      {"NAS|X", "music", false},
      {"NAS\tX", "music", false},
      {"NAS\x1f", "music", false},
      {"NAS\x7F", "music", false},
      {"", "music", false},
      // Share names.
      {"NAS", "", false},
      {"NAS", "music\\..\\x", false},
      {"NAS", "a/b", false},
      {"NAS", "c:", false},
      {"NAS", "mu\x1b]0;sic", false},
      {"NAS", "mu\x7Fsic", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!RemoteNameRefusal(c.adapter, c.share), c.allowed) << c.adapter << " " << c.share;
}

TEST(ShareMappingTexts, OnlyTheNtNamesPromptBeforeMapping) {
  for (const char* release : {"Windows NT 3.51", "Windows NT 4"})
    EXPECT_EQ(PromptOrderFor(release), PromptOrder::kBeforeMapping) << release;
  for (const char* release :
       {"Windows 2000", "Windows XP", "Windows 98", "Windows 95", "unknown Windows version"})
    EXPECT_EQ(PromptOrderFor(release), PromptOrder::kAfterAFailure) << release;
}

// The credentials the caller holds, and a prompt that notes when it runs and may type.
class MapShareTest : public DriveTest {
 protected:
  uint32_t Map(PromptOrder order) {
    return MapShare("G:", "\\\\NAS\\music", order, held, [this] {
      drives.Note("prompt");
      if (typed) held = {"alice", "secret"};
      return held;
    });
  }
  // The cancels, the attempts as "add user/password" and the prompts, in the order they came.
  std::vector<std::string> Sequence() const {
    std::vector<std::string> order;
    for (const DriveCall& call : drives.Calls()) {
      if (call.kind == Kind::kNote) order.push_back(call.name);
      if (call.kind == Kind::kCancelConnection) order.push_back("cancel");
      if (call.kind != Kind::kAddConnection) continue;
      EXPECT_EQ(call.name, "G:");
      EXPECT_EQ(call.remoteName, "\\\\NAS\\music");
      EXPECT_EQ(call.flags, kConnectUpdateProfile);
      order.push_back("add " + call.userName.value_or("(null)") + "/" +
                      call.password.value_or("(null)"));
    }
    return order;
  }

  ShareCredentials held;
  bool typed = true;
};

using Steps = std::vector<std::string>;

TEST_F(MapShareTest, OnNtThePromptComesFirstAndCancelStillMaps) {
  drives.RequireCredentials("alice", "secret");
  EXPECT_EQ(Map(PromptOrder::kBeforeMapping), kNoError);
  EXPECT_EQ(Sequence(), (Steps{"cancel", "prompt", "add alice/secret"}));

  drives.ClearCalls();
  drives.RequireCredentials("", "");
  held = {};
  typed = false;  // the prompt is cancelled: the texts stay empty, and are passed as such
  EXPECT_EQ(Map(PromptOrder::kBeforeMapping), kNoError);
  EXPECT_EQ(Sequence(), (Steps{"cancel", "prompt", "add /"}));
  EXPECT_EQ(drives.ConnectionOf('G'), "\\\\NAS\\music");
}

TEST_F(MapShareTest, ElsewhereNoPromptWhenTheFirstAttemptSucceeds) {
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kNoError);
  EXPECT_EQ(Sequence(), (Steps{"cancel", "add /"}));
}

TEST_F(MapShareTest, ElsewhereAFailureBringsThePromptAndOneRetryWithWhatWasTyped) {
  drives.RequireCredentials("alice", "secret");
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kNoError);
  EXPECT_EQ(Sequence(), (Steps{"cancel", "add /", "prompt", "add alice/secret"}));

  drives.ClearCalls();
  drives.RequireCredentials("bob", "other");
  held = {};
  EXPECT_EQ(Map(PromptOrder::kAfterAFailure), kErrorLogonFailure);
  EXPECT_EQ(Sequence(), (Steps{"cancel", "add /", "prompt", "add alice/secret"}))
      << "one retry only";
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
