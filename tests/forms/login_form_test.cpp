#include "forms/login_form.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
  int loginMode;
  const char* release;
  const char* windowsUser;
  const char* userName;
  bool editable;
};

TEST(LoginForm, ByWhoAsksAndTheRelease) {
  const FormCase cases[] = {
      {kAdministratorLogin, "Windows 98", "alice", "admin", false},
      {kAdministratorLogin, "Windows XP", "alice", "admin", false},
      {kShareLogin, "Windows 98", "alice", "alice", false},
      {kShareLogin, "Windows 98 SE", "alice", "alice", false},
      {kShareLogin, "Windows ME", "alice", "alice", false},
      {kShareLogin, "Windows NT 4", "alice", "", true},
      {kShareLogin, "Windows 2000", "alice", "", true},
      {kShareLogin, "Windows XP", "alice", "", true},
      {kShareLogin, "Windows 95 OSR2", "alice", "", true},
      {kShareLogin, "unknown Windows version", "alice", "", true},
      {7, "Windows 98", "alice", "alice", false},  // any mode but 1 is a share login
      {kShareLogin, "Windows 98", nullptr, "", false},  // the user name could not be had
      {kShareLogin, "Windows ME", "a-very-long-user-name", "a-very-long-user", false},
  };
  for (const FormCase& c : cases) {
    const LoginForm form = ChooseLoginForm(c.loginMode, c.release, c.windowsUser);
    EXPECT_EQ(form.userName, c.userName) << c.loginMode << " " << c.release;
    EXPECT_EQ(form.userNameEditable, c.editable) << c.loginMode << " " << c.release;
  }
}

}  // namespace
