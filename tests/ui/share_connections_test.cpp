// Connect and Disconnect on the simulated LAN with an in-memory drive system that records every
// call: every outcome with its message, the prompt order by release, remapping, the selected-row
// scans, and the refreshed Location column; and once with the real calls under Wine.

#include <string>
#include <vector>

#include "drives/drive_system.h"
#include "drives/windows_version.h"
#include "tests/drives/fixed_version.h"
#include "window_test_support.h"

namespace {

using Kind = DriveCall::Kind;

constexpr int kStudio = 0;  // NAS-STUDIO, 10.213.1.10: music, photos, backup

constexpr PlatformVersion kWindowsNt4{2, 4, 0, 1381};
constexpr PlatformVersion kWindowsXp{2, 5, 1, 2600};

const char kUnableToDisconnect[] =
    "Unable to disconnect this drive.\nPlease select a drive to disconnect and verify that the "
    "drive is not being accessed.";

// Picks the combo item that begins with the letter (such as "G:"); -1 clears the choice.
void ChooseLetter(CMainDialog& window, const char* drive) {
  CComboBox& combo = window.m_driveCombo;
  combo.SetCurSel(drive ? static_cast<int>(combo.SendMessage(CB_FINDSTRING, WPARAM(-1),
                                                             reinterpret_cast<LPARAM>(drive)))
                        : -1);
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
    g_link.loginMode = 1;        // as an earlier Apply leaves it
    Click(window, IDC_CONNECT);  // nothing selected at all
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
    CopyText(g_link.credentials.userName, "admin");  // as an earlier Apply leaves them
    CopyText(g_link.credentials.password, "amber7");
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
    Click(window, IDC_CONNECT);
    EXPECT_EQ(Attempts().size(), 2u) << "one retry only";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kNotMapped);
    EXPECT_EQ(ListRows(window.m_linkList)[2], "backup|") << "no refresh after a failure";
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
    EXPECT_EQ(Cancels(), std::vector<std::string>{"G:"}) << "the old mapping goes first";
    EXPECT_EQ(Attempts(), std::vector<std::string>{"G: \\\\NAS-STUDIO\\music  "});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kMapped);
  });
  EXPECT_EQ(promptsSeen, std::vector<std::string>{" editable"});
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

TEST_F(ShareConnectionTest, WithTheRealCallsWineFailsAfterThePromptsOneRetry) {
  SeamGuard<DriveSystem*> platform(SetActiveDriveSystem, nullptr);
  SeamGuard<VersionQuery> asked(SetVersionQuery, VersionQuery());
  AnswerPrompt(Credentials{"alice", "secret"});
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kStudio);
    SelectRow(window.m_linkList, 0);
    ASSERT_GE(window.m_driveCombo.GetCurSel(), 0) << "Wine offers no free letter";
    Click(window, IDC_CONNECT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0] == kNotMapped) << boxes[0].text;
  });
  EXPECT_EQ(promptsSeen.size(), 1u) << "Wine claims a release after NT 4: one prompt, one retry";
}

}  // namespace
