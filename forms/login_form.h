#pragma once
// What the login prompt shows when it opens: decided by who asks (g_link.loginMode) and the
// Windows release, apart from the dialog itself.

#include <functional>
#include <optional>
#include <string>

// Values of g_link.loginMode: who runs the prompt. Any value other than kAdministratorLogin is a
// share login.
constexpr int kShareLogin = 0;
constexpr int kAdministratorLogin = 1;

struct LoginForm {
  std::string userName;   // what the user name field starts with
  bool userNameEditable;  // false: the field is shown disabled
};

// The administrator login shows "admin", fixed. A share login on the Windows 98 family and ME
// shows the Windows user name, fixed (empty when it could not be had); on every other release
// the field starts empty and editable. A Windows user name longer than the kCredentialChars
// characters that g_link.credentials hold is cut to that length, so that OK stores what the
// field shows. Each question is asked only where the answer matters: the release only for a
// share login, the Windows user name only on the 98 family and ME.
LoginForm ChooseLoginForm(int loginMode, const std::function<std::string()>& releaseName,
                          const std::function<std::optional<std::string>()>& windowsUser);
