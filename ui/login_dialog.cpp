/*
 * Runs the login prompt. On open, ChooseLoginForm picks the starting user name and whether it may
 * be edited, using g_link.loginMode and lookups for the Windows release and user name. On OK, both
 * texts are copied into g_link.credentials.
 */
#include "ui/login_dialog.h"

#include <string>

#include "drives/windows_version.h"
#include "forms/login_form.h"
#include "net/link_state.h"
#include "ui/res/resource.h"
#include "ui/windows_user_name.h"

namespace {

// Only the release name is passed on; the numeric code that GetWindowsVersion also fills is
// dropped.
std::string WindowsReleaseName() {
  std::string release;
  int code = 0;
  GetWindowsVersion(release, code);
  return release;
}

}  // namespace

CLoginDialog::CLoginDialog(CWnd* parent) : CDialog(IDD_LOGIN, parent) {}

void CLoginDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_USER_NAME, m_editUserName);
  DDX_Text(pDX, IDC_USER_NAME, m_strUserName);
  DDV_MaxChars(pDX, m_strUserName, kCredentialChars);
  DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, kCredentialChars);
}

BOOL CLoginDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const LoginForm form = ChooseLoginForm(g_link.loginMode, WindowsReleaseName, GetWindowsUserName);
  m_strUserName = form.userName;
  // Pushes the chosen name into the edit control before the field is enabled or disabled.
  UpdateData(FALSE);
  m_editUserName.EnableWindow(form.userNameEditable);
  return TRUE;
}

void CLoginDialog::OnOK() {
  UpdateData(TRUE);
  CopyText(g_link.credentials.userName, m_strUserName);
  CopyText(g_link.credentials.password, m_strPassword);
  EndDialog(IDOK);
}
