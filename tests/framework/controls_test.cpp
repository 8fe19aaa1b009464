// The control wrappers on the real controls of a running dialog.

#include <string>

#include "test_dialog.h"

namespace {

// Texts of 1000 and 5000 characters must come back whole from GetItemText. A row that does not
// exist gives an empty text.
TEST_F(DialogTest, ListGetItemTextReturnsWholeTextsOfAnyLength) {
  const std::string longName(1000, 'n');
  const std::string longer(5000, 'x');
  CTestDialog dialog;
  SetDialogScript(IDD_TEST, [&](CDialog&) {
    CListCtrl& list = dialog.m_list;
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 94, 0);
    list.InsertColumn(1, "IP", LVCFMT_LEFT, 81, 1);
    // The full InsertItem form with the mask LVIF_TEXT | LVIF_STATE returns the new row's index,
    // as the short form below does.
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_STATE, 0, "", 0, 0, 0, 0), 0);
    EXPECT_EQ(list.InsertItem(1, "second"), 1);
    list.SetItemText(0, 0, longName.c_str());
    list.SetItemText(0, 1, "192.168.0.1");
    list.SetItemText(1, 1, longer.c_str());

    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0).str(), longName);
    EXPECT_EQ(list.GetItemText(0, 1).str(), "192.168.0.1");
    EXPECT_EQ(list.GetItemText(1, 0).str(), "second");
    EXPECT_EQ(list.GetItemText(1, 1).str(), longer);
    EXPECT_EQ(list.GetItemText(7, 0).str(), "") << "no such row";

    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // GetItemState reads back only the bits in the mask, so after selecting row 1 it returns
    // exactly LVIS_SELECTED.
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(list.GetTopIndex(), 0);

    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    dialog.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
}

// GetAddress returns how many of the four parts are filled: 0 for a blank control, 4 after
// SetAddress.
TEST_F(DialogTest, IpAddressFieldsCountWhatIsFilledIn) {
  CTestDialog dialog;
  SetDialogScript(IDD_TEST, [&](CDialog&) {
    CIPAddressCtrl& address = dialog.m_address;
    EXPECT_TRUE(address.IsBlank());
    BYTE a = 9, b = 9, c = 9, d = 9;
    EXPECT_EQ(address.GetAddress(a, b, c, d), 0);

    // 0xC0A80A01 splits byte by byte as C0, A8, 0A, 01, which is 192, 168, 10 and 1, as the check
    // two lines down expects.
    address.SetAddress(0xC0A80A01);  // highest byte first
    EXPECT_FALSE(address.IsBlank());
    EXPECT_EQ(address.GetAddress(a, b, c, d), 4);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{192, 168, 10, 1}));

    address.ClearAddress();
    EXPECT_TRUE(address.IsBlank());
    dialog.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
}

// The combo keeps its list sorted. "E:" added after "Z:" therefore lands at index 0 and pushes
// "Z:" to index 1. GetLBText for an index past the end gives an empty text.
TEST_F(DialogTest, ComboSelectionAndTexts) {
  CTestDialog dialog;
  SetDialogScript(IDD_TEST, [&](CDialog&) {
    CComboBox& combo = dialog.m_choiceCombo;
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.AddString("Z:"), 0);
    EXPECT_EQ(combo.AddString("E:"), 0) << "sorted";
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), "Z:");
    EXPECT_EQ(combo.GetLBText(5), "");
    dialog.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
}

// The count and the text are read back through ::GetSystemMenu on the live window, bypassing the
// wrapper, so AppendMenu is shown to have changed the window's own system menu.
TEST_F(DialogTest, SystemMenuGetsAppendedItems) {
  CDialog dialog(IDD_PLAIN);
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    CMenu menu = live.GetSystemMenu(FALSE);
    ASSERT_TRUE(menu);
    int before = menu.GetMenuItemCount();
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 0x10, "About Test(&A)...");
    // Appended to the window's own menu, not to a copy.
    HMENU windowMenu = ::GetSystemMenu(live.m_hWnd, FALSE);
    EXPECT_EQ(::GetMenuItemCount(windowMenu), before + 2);
    char text[64] = "";
    ::GetMenuStringA(windowMenu, 0x10, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "About Test(&A)...");
    live.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
}

// A CWnd with no window gives a menu that tests false.
TEST(MenuTest, NoSystemMenuGivesANullMenu) {
  CWnd noWindow;
  EXPECT_FALSE(noWindow.GetSystemMenu(FALSE));
}

}  // namespace
