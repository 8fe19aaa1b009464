// DDX_Control binding, DDX_Text and DDV_MaxChars in both directions on a real dialog.

#include <string>

#include "test_dialog.h"

namespace {

// k16 exactly fits the 16-character limit on the name and password fields. k17 is one character
// over.
const std::string k16(16, 'a');
const std::string k17(17, 'b');

// A control of the dialog that has no bound member.
CWnd Item(CDialog& dialog, int id) {
  return CWnd(::GetDlgItem(dialog.m_hWnd, id));
}

// While a run lasts, each DDX_Control member holds its control's handle. After DoModal all four
// are null. A second run binds them again, to the controls of the new window.
TEST_F(DialogTest, BoundMembersHoldTheirControlsForOneRun) {
  CTestDialog dialog;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    EXPECT_EQ(dialog.m_nameEdit.m_hWnd, ::GetDlgItem(live.m_hWnd, IDC_NAME));
    EXPECT_EQ(dialog.m_choiceCombo.m_hWnd, ::GetDlgItem(live.m_hWnd, IDC_CHOICE));
    EXPECT_EQ(dialog.m_list.m_hWnd, ::GetDlgItem(live.m_hWnd, IDC_LIST));
    EXPECT_EQ(dialog.m_address.m_hWnd, ::GetDlgItem(live.m_hWnd, IDC_ADDRESS));

    // A later exchange leaves a bound member alone, wherever it points.
    HWND other = ::GetDlgItem(live.m_hWnd, IDC_PASSWORD);
    dialog.m_nameEdit.Attach(other);
    // UpdateData(FALSE) is the load direction, from members to controls. It is the exchange that
    // must not rebind the member attached just above.
    live.UpdateData(FALSE);
    EXPECT_EQ(dialog.m_nameEdit.m_hWnd, other);
    live.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  for (const CWnd* member :
       {static_cast<CWnd*>(&dialog.m_nameEdit), static_cast<CWnd*>(&dialog.m_choiceCombo),
        static_cast<CWnd*>(&dialog.m_list), static_cast<CWnd*>(&dialog.m_address)}) {
    EXPECT_EQ(member->m_hWnd, nullptr) << "detached when the window is gone";
  }

  // A second run binds to the new window.
  HWND secondRunName = nullptr;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    secondRunName = ::GetDlgItem(live.m_hWnd, IDC_NAME);
    EXPECT_EQ(dialog.m_nameEdit.m_hWnd, secondRunName);
    live.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NE(secondRunName, nullptr);
}

// Loading copies m_name and m_password into their fields and sets a 16-character limit on both.
// The run ends with IDCANCEL, so nothing is saved, and no message box may appear.
TEST_F(DialogTest, LoadingSetsTextsAndLimitsTheFields) {
  CTestDialog dialog;
  dialog.m_name = "admin";
  dialog.m_password = "secret";
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    EXPECT_EQ(dialog.m_nameEdit.GetWindowText(), "admin");
    EXPECT_EQ(Item(live, IDC_PASSWORD).GetWindowText(), "secret");
    EXPECT_EQ(dialog.m_nameEdit.SendMessage(EM_GETLIMITTEXT), 16);
    EXPECT_EQ(Item(live, IDC_PASSWORD).SendMessage(EM_GETLIMITTEXT), 16);

    // Typing stops at the limit.
    ::SetFocus(dialog.m_nameEdit.m_hWnd);
    dialog.m_nameEdit.SetWindowText("");
    // Seventeen characters are sent one at a time as WM_CHAR to the focused edit, and only the
    // first 16 are kept.
    for (char ch : k17) dialog.m_nameEdit.SendMessage(WM_CHAR, ch, 1);
    EXPECT_EQ(dialog.m_nameEdit.GetWindowText().GetLength(), 16);
    live.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxes.empty());
}

// The first OK finds the 17-character password, shows one warning and leaves the dialog running.
// Once the password is cut to 16 characters, the second OK saves both fields and the run ends with
// IDOK.
TEST_F(DialogTest, SavingATooLongTextFailsWithThePromptAndKeepsTheDialogOpen) {
  CTestDialog dialog;
  bool openAfterFirstOk = false;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    // Set directly: the limit stops typing, not a program's own text.
    dialog.m_nameEdit.SetWindowText(k16.c_str());
    Item(live, IDC_PASSWORD).SetWindowText(k17.c_str());
    // SendMessage runs the OK handling before it returns, so the IsRunningModal check right after
    // it sees the result of the failed save.
    live.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    openAfterFirstOk = live.IsRunningModal();

    Item(live, IDC_PASSWORD).SetWindowText(k16.c_str());
    live.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(openAfterFirstOk);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please enter no more than 16 characters.");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(dialog.m_name, k16.c_str());
  EXPECT_EQ(dialog.m_password, k16.c_str());
}

// UpdateData(TRUE) goes field by field. It copies the 17 characters into m_name, then DDV_MaxChars
// rejects them. The exchange then returns FALSE and moves the focus to the name field. It never
// reaches the password field, so m_password keeps its old value.
TEST_F(DialogTest, FailedValidationFocusesTheFieldAndStopsTheExchange) {
  CTestDialog dialog;
  dialog.m_password = "before";
  HWND focus = nullptr;
  HWND nameField = nullptr;
  BOOL saved = TRUE;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    nameField = ::GetDlgItem(live.m_hWnd, IDC_NAME);
    ::SetWindowTextA(nameField, k17.c_str());
    ::SetWindowTextA(::GetDlgItem(live.m_hWnd, IDC_PASSWORD), "after");
    saved = live.UpdateData(TRUE);
    focus = ::GetFocus();
    live.EndDialog(IDCANCEL);
  });
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(saved);
  EXPECT_EQ(focus, nameField);
  EXPECT_EQ(dialog.m_name, k17.c_str()) << "the exchange had read the field before checking";
  EXPECT_EQ(dialog.m_password, "before") << "fields after the failing one are not saved";
  // The only box is the length warning raised by the failing check.
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
