/*
 * Checks ChooseLoginForm, which takes a login mode and two callbacks: one for the Windows release
 * text and one for the current Windows user name. It returns the user name the form shows and
 * whether it can be edited. Counters in the callbacks record how often each question was asked, so
 * the table also pins down which answers each branch needs.
 */
#include "forms/login_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// windowsUser is nullopt when the user name could not be had. userName and editable are the form's
// expected result.
struct FormCase {
  int loginMode;
  const char* release;
  std::optional<std::string> windowsUser;
  const char* userName;
  bool editable;
  int releaseAsked;  // how often each question is asked
  int userAsked;
};

// The table shows the branches. An administrator login gives a fixed "admin" and asks nothing. A
// share login asks the release once. For 98, 98 SE and ME it then asks the user name and shows it
// fixed, cut to 16 characters: "a-very-long-user-name" (21 characters) becomes "a-very-long-user".
// A nullopt name shows as empty text. Any other release gives an empty, editable name without
// asking the user name.
TEST(LoginForm, ByWhoAsksAndTheReleaseAskingOnlyWhatTheBranchNeeds) {
  const FormCase cases[] = {
      {kAdministratorLogin, "Windows 98", "alice", "admin", false, 0, 0},
      {kAdministratorLogin, "Windows XP", "alice", "admin", false, 0, 0},
      {kShareLogin, "Windows 98", "alice", "alice", false, 1, 1},
      {kShareLogin, "Windows 98 SE", "alice", "alice", false, 1, 1},
      {kShareLogin, "Windows ME", "alice", "alice", false, 1, 1},
      {kShareLogin, "Windows NT 4", "alice", "", true, 1, 0},
      {kShareLogin, "Windows 2000", "alice", "", true, 1, 0},
      {kShareLogin, "Windows XP", "alice", "", true, 1, 0},
      {kShareLogin, "Windows 95 OSR2", "alice", "", true, 1, 0},
      {kShareLogin, "unknown Windows version", "alice", "", true, 1, 0},
      {7, "Windows 98", "alice", "alice", false, 1, 1},  // any mode but 1 is a share login
      {kShareLogin, "Windows 98", std::nullopt, "", false, 1, 1},  // the name could not be had
      {kShareLogin, "Windows ME", "a-very-long-user-name", "a-very-long-user", false, 1, 1},
  };
  for (const FormCase& c : cases) {
    // Several rows share a mode or release, so each failure is labelled with both.
    SCOPED_TRACE(std::to_string(c.loginMode) + " " + c.release);
    int releaseAsked = 0;
    int userAsked = 0;
    const LoginForm form = ChooseLoginForm(
        c.loginMode,
        [&] {
          ++releaseAsked;
          return std::string(c.release);
        },
        [&] {
          ++userAsked;
          return c.windowsUser;
        });
    EXPECT_EQ(form.userName, c.userName);
    EXPECT_EQ(form.userNameEditable, c.editable);
    EXPECT_EQ(releaseAsked, c.releaseAsked);
    EXPECT_EQ(userAsked, c.userAsked);
  }
}

}  // namespace
