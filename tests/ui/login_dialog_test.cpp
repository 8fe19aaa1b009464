// The login prompt: its form by LoginMode and release (asking the release and the Windows user
// name only where the form needs them), the 16-character fields, what OK stores and what Cancel,
// Esc and the close box leave alone; and, under Wine, the form under the releases Wine claims.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "forms/login_form.h"
#include "net/link_state.h"
#include "tests/drives/fixed_version.h"
#include "tests/support/link_state_setup.h"
#include "tests/support/seam_guard.h"
#include "tests/support/wine_process.h"
#include "ui/login_dialog.h"
#include "ui/windows_user_name.h"
#include "window_test_support.h"

namespace {

// Releases handed to the version seam: 98 and ME are expected to fill the user name from Windows
// and disable the field, while NT 4 and XP leave it empty and editable.
constexpr PlatformVersion kWindows98{1, 4, 10, 0x040A07CEu};
constexpr PlatformVersion kWindowsMe{1, 4, 90, 3000};
constexpr PlatformVersion kWindowsNt4{2, 4, 0, 1381};
constexpr PlatformVersion kWindowsXp{2, 5, 1, 2600};

// What OpenAndLook reads off the prompt as it first appears: each field's text, whether it is
// enabled, and its EM_GETLIMITTEXT limit, before Cancel closes the dialog.
struct SeenForm {
  std::string userName;
  bool userNameEnabled = false;
  std::string password;
  bool passwordEnabled = false;
  LRESULT userNameLimit = 0;
  LRESULT passwordLimit = 0;
};

// The password field is found by control ID on the live dialog window, so this only works inside a
// script callback, while m_hWnd exists.
HWND PasswordField(CDialog& login) {
  return ::GetDlgItem(login.m_hWnd, IDC_PASSWORD);
}

// Types into a field as the keyboard does, character by character.
void Type(HWND field, const std::string& text) {
  // Each byte goes as WM_CHAR, cast through unsigned char so bytes above 127 do not become
  // negative WPARAMs; typing through WM_CHAR rather than setting the text lets the edit limit cut
  // the input, as with the 19-character password typed later.
  for (char c : text) ::SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
}

class LoginDialogTest : public ::testing::Test {
 protected:
  // The link state is reset before and after each test, so the credentials and login mode that one
  // test stores in g_link do not carry into the next.
  LoginDialogTest() { ResetDeviceLinkState(); }
  ~LoginDialogTest() override { ResetDeviceLinkState(); }

  // Runs the prompt with `act` run on the live dialog; returns what DoModal returned.
  int RunPrompt(const std::function<void(CLoginDialog& login)>& act) {
    // The script is installed for IDD_LOGIN before DoModal and removed when the guard leaves scope
    // after it returns; the cast relies on the dialog opened for that ID being the CLoginDialog
    // created below.
    const SeamGuard<DialogScript> script = ScriptDialog(
        IDD_LOGIN, [&act](CDialog& dialog) { act(static_cast<CLoginDialog&>(dialog)); });
    CLoginDialog login;
    // DoModal returns only once the dialog closes, so every action passed in closes it, by a
    // button, a key or SC_CLOSE.
    return login.DoModal();
  }

  // Opens the prompt with the release and the Windows user name answered by the seams, which
  // count how often they are asked.
  SeenForm OpenAndLook(int loginMode, PlatformVersion release,
                       std::optional<std::string> windowsUser) {
    // The login mode and both seams are in place before the prompt opens, because the form is read
    // inside the script, before any input, and so shows only what the dialog decided while
    // opening.
    UseLoginMode(loginMode);
    // The counter lets the table show which modes ask the release at all: administrator login asks
    // nothing.
    SeamGuard<VersionQuery> version(SetVersionQuery,
                                    [this, answer = AnswerVersion(release)](PlatformVersion& v) {
                                      ++versionsAsked;
                                      return answer(v);
                                    });
    // Returning std::nullopt stands for a user name query that gives no answer; the table then
    // expects an empty field.
    SeamGuard<UserNameQuery> user(SetUserNameQuery, [this, windowsUser] {
      ++userNamesAsked;
      return windowsUser;
    });
    SeenForm seen;
    RunPrompt([&seen](CLoginDialog& login) {
      const HWND password = PasswordField(login);
      seen.userName = login.m_editUserName.GetWindowText().str();
      seen.userNameEnabled = login.m_editUserName.IsWindowEnabled() != FALSE;
      seen.password = CWnd(password).GetWindowText().str();
      seen.passwordEnabled = ::IsWindowEnabled(password) != FALSE;
      seen.userNameLimit = login.m_editUserName.SendMessage(EM_GETLIMITTEXT);
      seen.passwordLimit = ::SendMessageA(password, EM_GETLIMITTEXT, 0, 0);
      // Cancel closes the prompt without storing anything, so the credentials set before each case
      // stay as they were.
      Click(login, IDCANCEL);
    });
    return seen;
  }

  CWinApp app;
  int versionsAsked = 0;
  int userNamesAsked = 0;
  // Every message box goes to the observer, which records it and answers IDOK without showing
  // anything; tests then expect either no box or exactly one.
  std::vector<RecordedBox> boxes;
  SeamGuard<MessageBoxObserver> observer{
      SetMessageBoxObserver, [this](HWND, const char* text, const char* caption, UINT type) {
        boxes.push_back({text, caption, type});
        return IDOK;
      }};
};

TEST_F(LoginDialogTest, ItsFormFollowsLoginModeAndTheReleaseAskingOnlyWhatItNeeds) {
  struct Case {
    const char* what;
    int loginMode;
    PlatformVersion release;
    std::optional<std::string> windowsUser;
    const char* userName;
    bool userNameEnabled;
    int versionsAsked;
    int userNamesAsked;
  };
  // The long name 'workstation-user-of-the-lab' is cut to its first 16 characters,
  // 'workstation-user'; NT 4 and XP ask the release once and the user name never, and
  // administrator login always shows a disabled 'admin'.
  const Case cases[] = {
      {"administrator on XP", kAdministratorLogin, kWindowsXp, "alice", "admin", false, 0, 0},
      {"administrator on 98", kAdministratorLogin, kWindows98, "alice", "admin", false, 0, 0},
      {"share login on 98", kShareLogin, kWindows98, "alice", "alice", false, 1, 1},
      {"share login on ME, a long name", kShareLogin, kWindowsMe, "workstation-user-of-the-lab",
       "workstation-user", false, 1, 1},
      {"share login on 98, no name given", kShareLogin, kWindows98, std::nullopt, "", false, 1, 1},
      {"share login on NT 4", kShareLogin, kWindowsNt4, "alice", "", true, 1, 0},
      {"share login on XP", kShareLogin, kWindowsXp, "alice", "", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier credentials are stored before each case, so an empty password field proves the form
    // never fills itself from them.
    UseCredentials("earlier", "typed");  // never shown again
    // The seams increment fixture members, so both counters start again from zero for each case.
    versionsAsked = userNamesAsked = 0;
    const SeenForm seen = OpenAndLook(c.loginMode, c.release, c.windowsUser);
    EXPECT_EQ(seen.userName, c.userName);
    EXPECT_EQ(seen.userNameEnabled, c.userNameEnabled);
    EXPECT_EQ(seen.password, "");
    EXPECT_TRUE(seen.passwordEnabled);
    EXPECT_EQ(seen.userNameLimit, 16);
    EXPECT_EQ(seen.passwordLimit, 16);
    EXPECT_EQ(versionsAsked, c.versionsAsked);
    EXPECT_EQ(userNamesAsked, c.userNamesAsked);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginDialogTest, OkStoresWhatWasTypedUpTo16Characters) {
  UseLoginMode(kShareLogin);
  SeamGuard<VersionQuery> version(SetVersionQuery, AnswerVersion(kWindowsXp));
  EXPECT_EQ(RunPrompt([](CLoginDialog& login) {
              Type(login.m_editUserName.m_hWnd, "bob");
              // 19 characters are typed, but the limit keeps only '0123456789abcdef'; 'XYZ' is
              // dropped.
              Type(PasswordField(login), "0123456789abcdefXYZ");  // typing stops at 16
              Click(login, IDOK);
            }),
            IDOK);
  EXPECT_STREQ(g_link.credentials.userName, "bob");
  EXPECT_STREQ(g_link.credentials.password, "0123456789abcdef");

  // Administrator mode, with nothing typed: OK stores the fixed 'admin' and an empty password,
  // replacing 'bob' from the first prompt; the XP version seam is still installed.
  UseLoginMode(kAdministratorLogin);
  RunPrompt([](CLoginDialog& login) { Click(login, IDOK); });
  EXPECT_STREQ(g_link.credentials.userName, "admin");
  EXPECT_STREQ(g_link.credentials.password, "") << "OK with an empty password stores it";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginDialogTest, CancelEscAndTheCloseBoxStoreNothing) {
  UseLoginMode(kShareLogin);
  SeamGuard<VersionQuery> version(SetVersionQuery, AnswerVersion(kWindowsXp));
  // The close box is a posted SC_CLOSE, so the modal loop handles it after the action returns,
  // with the typed text still in the fields.
  const std::function<void(CLoginDialog&)> closers[] = {
      [](CLoginDialog& login) { Click(login, IDCANCEL); },
      [](CLoginDialog&) { PressKey(VK_ESCAPE); },
      [](CLoginDialog& login) { login.PostMessage(WM_SYSCOMMAND, SC_CLOSE); },
  };
  for (const auto& close : closers) {
    // Known credentials are stored each round, so a close that stored the typed 'other' and
    // 'changed' would show in the checks below.
    UseCredentials("kept", "secret");
    EXPECT_EQ(RunPrompt([&close](CLoginDialog& login) {
                Type(login.m_editUserName.m_hWnd, "other");
                Type(PasswordField(login), "changed");
                close(login);
              }),
              IDCANCEL);
    EXPECT_STREQ(g_link.credentials.userName, "kept");
    EXPECT_STREQ(g_link.credentials.password, "secret");
  }
}

TEST_F(LoginDialogTest, OkClosesAndStoresEvenWhenValidationFails) {
  UseLoginMode(kShareLogin);
  SeamGuard<VersionQuery> version(SetVersionQuery, AnswerVersion(kWindowsXp));
  // Set from outside, as the Windows user name is: the 16-character limit only stops typing.
  EXPECT_EQ(RunPrompt([](CLoginDialog& login) {
              // SetWindowText bypasses the typing limit and puts 19 characters in the field; OK
              // then raises a single box and still closes with IDOK, storing the first 16,
              // 'twenty-character'.
              login.m_editUserName.SetWindowText("twenty-characters-x");
              Click(login, IDOK);
            }),
            IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please enter no more than 16 characters.");
  EXPECT_STREQ(g_link.credentials.userName, "twenty-character");
}

TEST_F(LoginDialogTest, UnderTheReleasesWineClaims) {
  if (!RunningUnderWine()) GTEST_SKIP() << "only Wine can pretend to be another release";
  const std::string probeFile = "login_form_probe.exe";
  // The release is set for the probe's program file name, so it applies to the probe run below and
  // not to this test process.
  WineReleaseForProgram release(probeFile);
  // The probe asks the system, whose answer is Wine's to give: here only the release is ours.
  const std::optional<std::string> windowsUser = GetWindowsUserName();
  ASSERT_TRUE(windowsUser && !windowsUser->empty()) << "Wine gives no user name";
  ASSERT_TRUE(release.Set("win98"));
  // Under win98 the probe prints the user name cut to 16 and 0 for a disabled field; its '\n'
  // comes back as '\r\n' because Windows text-mode output writes it that way. Under winxp it
  // prints an empty, enabled field.
  EXPECT_EQ(RunAndCapture(OwnDirectory() + probeFile), windowsUser->substr(0, 16) + "|0\r\n");
  ASSERT_TRUE(release.Set("winxp"));
  EXPECT_EQ(RunAndCapture(OwnDirectory() + probeFile), "|1\r\n");
}

}  // namespace
