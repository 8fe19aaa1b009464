// Connect and Disconnect on the simulated LAN with an in-memory drive system that records every
// call: every outcome with its message, the prompt order by release, remapping, the selected-row
// scans, and the refreshed Location column (and none after a failure); and once with the real
// calls under Wine.

#include <string>
#include <vector>

#include "drives/drive_system.h"
#include "drives/windows_version.h"
#include "forms/login_form.h"
#include "net/commands.h"
#include "tests/drives/fixed_version.h"
#include "ui/windows_user_name.h"
#include "window_test_support.h"

namespace {

using Kind = DriveCall::Kind;

constexpr int kStudio = 0;  // NAS-STUDIO, 10.213.1.10: music, photos, backup

constexpr PlatformVersion kWindowsNt351{2, 3, 51, 1057};
constexpr PlatformVersion kWindowsNt4{2, 4, 0, 1381};
constexpr PlatformVersion kWindows95{1, 4, 0, 0x040003B6u};
constexpr PlatformVersion kWindows98{1, 4, 10, 0x040A07CEu};
constexpr PlatformVersion kWindows2000{2, 5, 0, 2195};
constexpr PlatformVersion kWindowsXp{2, 5, 1, 2600};

const char kUnableToDisconnect[] =
    "Unable to disconnect this drive.\nPlease select a drive to disconnect and verify that the "
    "drive is not being accessed.";

// The index of the combo item that begins with the letter (such as "G:"), -1 when none does.
int IndexOfLetter(CMainDialog& window, const char* drive) {
  return static_cast<int>(
      window.m_driveCombo.SendMessage(CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(drive)));
}

// Picks the combo item that begins with the letter; null clears the choice.
void ChooseLetter(CMainDialog& window, const char* drive) {
  window.m_driveCombo.SetCurSel(drive ? IndexOfLetter(window, drive) : -1);
}

// The text of the chosen combo item, "" when none is chosen.
std::string ChosenLetter(CMainDialog& window) {
  CComboBox& combo = window.m_driveCombo;
  return combo.GetCurSel() < 0 ? "" : combo.GetLBText(combo.GetCurSel()).str();
}

// NAS-STUDIO clicked, one of its shares selected in the Link Info list and a letter chosen.
void PickShare(CMainDialog& window, int shareRow, const char* drive) {
  NotifyClick(window, kStudio);
  SelectRow(window.m_linkList, shareRow);
  ChooseLetter(window, drive);
}

struct Box {
  std::string text, caption;
  UINT type;
};
bool operator==(const RecordedBox& a, const Box& b) {
  return a.text == b.text && a.caption == b.caption && a.type == b.type;
}

const Box kMapped{"Successfully mapped drive.", "Confirm", MB_OK | MB_ICONINFORMATION};
const Box kNotMapped{"Failed to map drive.", "Error", MB_OK | MB_ICONERROR};
const Box kUnmapped{"Umount Disk OK!", "Confirm", MB_OK | MB_ICONINFORMATION};
const Box kNotUnmapped{kUnableToDisconnect, "Error", MB_OK | MB_ICONERROR};
const Box kSelectFirst{"Please select an adapter in the above section.", "Warning",
                       MB_OK | MB_ICONWARNING};

class ShareConnectionTest : public WindowTest {
 protected:
  // Each AddConnection as "local remote user password".
  std::vector<std::string> Attempts() const {
    std::vector<std::string> attempts;
    for (const DriveCall& call : drives.CallsOf(Kind::kAddConnection))
      attempts.push_back(call.name + " " + call.remoteName + " " + call.userName.value_or("null") +
                         " " + call.password.value_or("null"));
    return attempts;
  }
  // The cancels, the attempts as "add X: user/password" and the prompts, in the order they came.
  std::vector<std::string> Sequence() const {
    std::vector<std::string> sequence;
    for (const DriveCall& call : drives.Calls()) {
      if (call.kind == Kind::kNote) sequence.push_back(call.name);
      if (call.kind == Kind::kCancelConnection) sequence.push_back("cancel " + call.name);
      if (call.kind == Kind::kAddConnection)
        sequence.push_back("add " + call.name + " " + call.userName.value_or("null") + "/" +
                           call.password.value_or("null"));
    }
    return sequence;
  }
  std::vector<std::string> Cancels() const {
    std::vector<std::string> cancels;
    for (const DriveCall& call : drives.CallsOf(Kind::kCancelConnection)) {
      EXPECT_EQ(call.flags, kConnectUpdateProfile);
      EXPECT_FALSE(call.force);
      cancels.push_back(call.name);
    }
    return cancels;
  }

  SeamGuard<VersionQuery> release{SetVersionQuery, AnswerVersion(kWindowsXp)};
};

TEST_F(ShareConnectionTest, ConnectNeedsAnAdapterAShareAndALetter) {
  RunProgram([this](CMainDialog& window) {
    UseLoginMode(kAdministratorLogin);  // as an earlier Apply leaves it
    Click(window, IDC_CONNECT);         // nothing selected at all
    EXPECT_EQ(g_link.loginMode, 0);
    NotifyClick(window, kStudio);
    Click(window, IDC_CONNECT);  // an adapter, no share
    SelectRow(window.m_linkList, 0);
    window.m_adapterList.SetItemState(-1, 0, LVIS_SELECTED);
    Click(window, IDC_CONNECT);  // a share, no adapter
    ASSERT_EQ(boxes.size(), 3u);
    for (const RecordedBox& box : boxes) EXPECT_TRUE(box == kSelectFirst) << box.text;

    PickShare(window, 0, nullptr);  // no letter: nothing visible happens
    Click(window, IDC_CONNECT);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(drives.CallsOf(Kind::kAddConnection).empty());
    EXPECT_TRUE(drives.CallsOf(Kind::kCancelConnection).empty());
  });
  EXPECT_TRUE(promptsSeen.empty());
}

TEST_F(ShareConnectionTest, OnXpTheFirstAttemptUsesTheCredentialsHeldAndTheListShowsTheLetter) {
  RunProgram([this](CMainDialog& window) {
    UseCredentials("admin", "amber7");  // as an earlier Apply leaves them
    PickShare(window, 1, "G:");
    Click(window, IDC_CONNECT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kMapped);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"G:"});
    EXPECT_EQ(Attempts(), std::vector<std::string>{"G: \\\\NAS-STUDIO\\photos admin amber7"});
    for (const DriveCall& call : drives.CallsOf(Kind::kAddConnection))
      EXPECT_EQ(call.flags, kConnectUpdateProfile);
    EXPECT_EQ(ListRows(window.m_linkList),
              (std::vector<std::string>{"music|", "photos|G:", "backup|"}));
    EXPECT_EQ(window.m_driveCombo.GetLBText(window.m_driveCombo.GetCurSel()), "D:")
        << "the letters are filled anew, the first free one chosen";
  });
  EXPECT_TRUE(promptsSeen.empty());
}

// A host posing as an adapter names itself so that \\NAME\SHARE leads elsewhere: over HTTP
// with '@', to another server with '\\' or '/', to any host by a DNS name or an address.
// Connect refuses before cancelling or asking.
TEST_F(ShareConnectionTest, AnAdapterNameThatIsNoNetBiosNameIsNeverMapped) {
  RunProgram([this](CMainDialog& window) {
    for (const char* name : {"attacker@SSL@443\\DavWWWRoot", "attacker\\x", "a/b", "NAS\x1b]0;",
                             "evil.example.com", "203.0.113.7"}) {
      boxes.clear();
      PickShare(window, 0, "G:");
      window.m_adapterList.SetItemText(kStudio, 0, name);  // as a hostile reply would name it
      Click(window, IDC_CONNECT);
      ASSERT_EQ(boxes.size(), 1u) << name;
      EXPECT_TRUE(boxes[0] == kNotMapped) << name;
    }
    EXPECT_TRUE(drives.CallsOf(Kind::kCancelConnection).empty()) << "nothing cancelled";
    EXPECT_TRUE(drives.CallsOf(Kind::kAddConnection).empty()) << "nothing mapped";
    EXPECT_EQ(ChosenLetter(window), "G:");
  });
  EXPECT_TRUE(promptsSeen.empty());
}

// Names that Windows accepts as computer names map as any other: the letter's old connection
// cancelled first, then the attempt.
TEST_F(ShareConnectionTest, EveryNetBiosComputerNameMapsAsTheWindowMapsIt) {
  RunProgram([this](CMainDialog& window) {
    for (const std::string name : {"NAS$", "DISK#1", "(NAS)", "MY NAS", "B\xDCRO"}) {
      SCOPED_TRACE(name);
      drives.Connect('G', "\\\\OLD\\stuff");
      drives.ClearCalls();
      boxes.clear();
      PickShare(window, 0, "G:");
      window.m_adapterList.SetItemText(kStudio, 0, name.c_str());
      Click(window, IDC_CONNECT);
      EXPECT_EQ(Sequence(), (std::vector<std::string>{"cancel G:", "add G: /"}));
      EXPECT_EQ(drives.ConnectionOf('G'), "\\\\" + name + "\\music");
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(boxes[0] == kMapped);
    }
  });
  EXPECT_TRUE(promptsSeen.empty());
}

TEST_F(ShareConnectionTest, OnXpAFailedAttemptBringsThePromptAndOneRetry) {
  drives.RequireCredentials("alice", "secret");
  AnswerPrompt(Credentials{"alice", "secret"});
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "H:");
    Click(window, IDC_CONNECT);
    EXPECT_EQ(Attempts(), (std::vector<std::string>{"H: \\\\NAS-STUDIO\\music  ",
                                                    "H: \\\\NAS-STUDIO\\music alice secret"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kMapped);

    drives.ClearCalls();
    boxes.clear();
    drives.RequireCredentials("bob", "other");
    PickShare(window, 2, "J:");
    // Behind the window's back, where only a refresh would find it: backup is mapped at K:.
    drives.Connect('K', "\\\\NAS-STUDIO\\backup");
    Click(window, IDC_CONNECT);
    EXPECT_EQ(Attempts().size(), 2u) << "one retry only";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kNotMapped);
    EXPECT_EQ(ListRows(window.m_linkList)[2], "backup|") << "no refresh after a failure";
    EXPECT_EQ(ChosenLetter(window), "J:") << "the letters are not filled anew either";
    EXPECT_EQ(window.m_driveCombo.GetLBText(IndexOfLetter(window, "K:")).str(), "K:");
  });
  EXPECT_EQ(promptsSeen, (std::vector<std::string>{" editable", " editable"}))
      << "a share prompt on XP starts empty, even with a user name typed before";
}

TEST_F(ShareConnectionTest, OnNtThePromptComesFirstAndCancelStillMaps) {
  SeamGuard<VersionQuery> nt4(SetVersionQuery, AnswerVersion(kWindowsNt4));
  AnswerPrompt(std::nullopt);
  drives.Connect('G', "\\\\OLD\\stuff");
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "G:");
    Click(window, IDC_CONNECT);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"cancel G:", "prompt", "add G: /"}))
        << "the old mapping goes first, then the prompt, then the one attempt";
    EXPECT_EQ(Attempts(), std::vector<std::string>{"G: \\\\NAS-STUDIO\\music  "});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kMapped);
  });
  EXPECT_EQ(promptsSeen, std::vector<std::string>{" editable"});
}

TEST_F(ShareConnectionTest, NtPromptsBeforeMappingOtherReleasesOnlyAfterAFailedAttempt) {
  struct Case {
    const char* what;
    PlatformVersion release;
    std::vector<std::string> sequence;
    const char* promptSeen;
  };
  const std::vector<std::string> promptFirst = {"cancel G:", "prompt", "add G: alice/secret"};
  const std::vector<std::string> attemptFirst = {"cancel G:", "add G: /", "prompt",
                                                 "add G: alice/secret"};
  const Case cases[] = {
      {"NT 3.51", kWindowsNt351, promptFirst, " editable"},
      {"NT 4", kWindowsNt4, promptFirst, " editable"},
      {"95", kWindows95, attemptFirst, " editable"},
      {"98", kWindows98, attemptFirst, "alice fixed"},
      {"2000", kWindows2000, attemptFirst, " editable"},
      {"XP", kWindowsXp, attemptFirst, " editable"},
  };
  SeamGuard<UserNameQuery> windowsUser(SetUserNameQuery, [] { return std::string("alice"); });
  drives.RequireCredentials("alice", "secret");
  AnswerPrompt(Credentials{"alice", "secret"});
  RunProgram([&](CMainDialog& window) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SeamGuard<VersionQuery> release(SetVersionQuery, AnswerVersion(c.release));
      UseCredentials("", "");  // as at start: the first attempt fails
      drives.ClearCalls();
      boxes.clear();
      promptsSeen.clear();
      PickShare(window, 0, "G:");
      Click(window, IDC_CONNECT);
      EXPECT_EQ(Sequence(), c.sequence);
      EXPECT_EQ(promptsSeen, std::vector<std::string>{c.promptSeen});
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(boxes[0] == kMapped);
    }
  });
}

TEST_F(ShareConnectionTest, ASelectionScrolledAboveTheTopCountsAsNone) {
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "G:");
    CListCtrl& adapters = window.m_adapterList;
    adapters.EnsureVisible(adapters.GetItemCount() - 1, FALSE);
    ASSERT_GT(adapters.GetTopIndex(), 0);
    Click(window, IDC_CONNECT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kSelectFirst);
    EXPECT_TRUE(drives.CallsOf(Kind::kCancelConnection).empty());
    EXPECT_TRUE(drives.CallsOf(Kind::kAddConnection).empty());
  });
}

TEST_F(ShareConnectionTest, DisconnectTakesTheSharesLocationOrElseTheChosenLetter) {
  drives.Connect('K', "\\\\NAS-STUDIO\\music");
  drives.Connect('L', "\\\\NAS-STUDIO\\backup");
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "L:");  // the Location K: wins over the chosen L:
    ASSERT_EQ(ListRows(window.m_linkList)[0], "music|K:");
    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"K:"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kUnmapped);
    EXPECT_EQ(ListRows(window.m_linkList)[0], "music|");

    window.m_linkList.SetItemState(-1, 0, LVIS_SELECTED);
    ChooseLetter(window, "L:");
    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(Cancels(), (std::vector<std::string>{"K:", "L:"}));
    EXPECT_EQ(drives.ConnectionOf('L'), std::nullopt);

    ChooseLetter(window, nullptr);  // neither a share nor a letter: nothing happens
    drives.ClearCalls();
    Click(window, IDC_DISCONNECT);
    EXPECT_TRUE(drives.CallsOf(Kind::kCancelConnection).empty());
    EXPECT_EQ(boxes.size(), 2u);
  });
}

TEST_F(ShareConnectionTest, DisconnectTakesTheChosenLetterWhenTheSelectedShareIsScrolledAbove) {
  drives.Connect('K', "\\\\NAS-STUDIO\\music");
  drives.Connect('L', "\\\\NAS-STUDIO\\backup");
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "L:");
    // More shares than the Link Info list shows, so that it has to scroll.
    for (const char* share : {"films", "games", "books", "notes", "mail", "tmp"})
      AppendShare(share);
    window.FillLinkList(kStudio, ServerComparison::kExact);
    CListCtrl& shares = window.m_linkList;
    SelectRow(shares, 0);
    ASSERT_EQ(ListRows(shares)[0], "music|K:");
    shares.EnsureVisible(shares.GetItemCount() - 1, FALSE);
    ASSERT_GT(shares.GetTopIndex(), 0) << "the list must be taller than its window";
    ASSERT_EQ(SelectedRows(shares), std::vector<int>{0});

    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"L:"}) << "the chosen letter, not music's K:";
    EXPECT_EQ(drives.ConnectionOf('K'), "\\\\NAS-STUDIO\\music");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kUnmapped);

    SelectRow(shares, 0);
    shares.EnsureVisible(shares.GetItemCount() - 1, FALSE);
    ASSERT_GT(shares.GetTopIndex(), 0);
    ChooseLetter(window, nullptr);  // and with no letter chosen, nothing happens
    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(Cancels(), std::vector<std::string>{"L:"});
    EXPECT_EQ(boxes.size(), 1u);
  });
}

TEST_F(ShareConnectionTest, DisconnectFailsForAnEmptyLocationAndForAFreeLetter) {
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 1, "G:");  // photos: not mapped, Location empty, a letter chosen
    Click(window, IDC_DISCONNECT);
    window.m_linkList.SetItemState(-1, 0, LVIS_SELECTED);
    ChooseLetter(window, "M:");  // a free letter
    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(Cancels(), (std::vector<std::string>{"", "M:"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0] == kNotUnmapped);
    EXPECT_TRUE(boxes[1] == kNotUnmapped);
  });
}

TEST_F(ShareConnectionTest, AServerNameInOtherCaseMatchesAfterDisconnectButNotAfterConnect) {
  drives.Connect('Z', "\\\\nas-studio\\photos");
  drives.Connect('Y', "\\\\NAS-STUDIO\\old");
  RunProgram([this](CMainDialog& window) {
    PickShare(window, 0, "G:");
    ASSERT_EQ(ListRows(window.m_linkList)[1], "photos|Z:") << "the click compares ignoring case";
    Click(window, IDC_CONNECT);
    EXPECT_EQ(ListRows(window.m_linkList),
              (std::vector<std::string>{"music|G:", "photos|", "backup|"}));
    window.m_linkList.SetItemState(-1, 0, LVIS_SELECTED);
    ChooseLetter(window, "Y:");
    Click(window, IDC_DISCONNECT);
    EXPECT_EQ(ListRows(window.m_linkList),
              (std::vector<std::string>{"music|G:", "photos|Z:", "backup|"}));
  });
}

TEST_F(ShareConnectionTest, WithTheRealCallsAFailedMappingIsReportedAndNothingRefreshed) {
  // The real drive calls, with the release still the fixture's XP: Wine maps no share of the
  // simulated LAN, and the test sees what the window does with that failure.
  SeamGuard<DriveSystem*> platform(SetActiveDriveSystem, nullptr);
  AnswerPrompt(Credentials{"alice", "secret"});
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kStudio);
    SelectRow(window.m_linkList, 0);
    CComboBox& letters = window.m_driveCombo;
    ASSERT_GE(letters.GetCount(), 2) << "Wine offers fewer than two free letters";
    letters.SetCurSel(letters.GetCount() - 1);  // not the first free letter that a refill chooses
    const std::string chosen = ChosenLetter(window);
    const std::vector<std::string> sharesBefore = ListRows(window.m_linkList);
    Click(window, IDC_CONNECT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kNotMapped) << boxes[0].text;
    EXPECT_EQ(ChosenLetter(window), chosen) << "no refresh after a failure";
    EXPECT_EQ(ListRows(window.m_linkList), sharesBefore);
    EXPECT_EQ(SelectedRows(window.m_linkList), std::vector<int>{0});
  });
  EXPECT_EQ(promptsSeen, std::vector<std::string>{" editable"})
      << "on XP the prompt comes once, after the first attempt failed";
}

}  // namespace
