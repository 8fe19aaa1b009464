// Opens the login prompt as a share login and prints what its user name field shows, as
// "text|enabled", so that a test can start it under each release that Wine imitates.

#include <cstdio>

#include "framework.h"
#include "tests/support/dialog_scripts.h"
#include "ui/login_dialog.h"
#include "ui/res/resource.h"

int main() {
  CWinApp app;
  SetDialogScript(IDD_LOGIN, [](CDialog& dialog) {
    const CEdit& userName = static_cast<CLoginDialog&>(dialog).m_editUserName;
    std::printf("%s|%d\n", userName.GetWindowText().str().c_str(),
                userName.IsWindowEnabled() ? 1 : 0);
    dialog.EndDialog(IDCANCEL);
  });
  CLoginDialog login;
  login.DoModal();
  return 0;
}
