#pragma once
// The login prompt: a user name and a password, for the administrator login of Apply or for
// mapping a share, stored in g_link.credentials on OK. What the user name field starts with
// depends on g_link.loginMode and the Windows release (forms/login_form.h).

#include "framework.h"

class CLoginDialog : public CDialog {
 public:
  explicit CLoginDialog(CWnd* parent = nullptr);

  CEdit m_editUserName;
  CString m_strUserName;
  CString m_strPassword;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Stores both texts in g_link.credentials and closes, whatever validation says: the base OnOK
  // would keep the prompt open on a failed validation.
  void OnOK() override;
};
