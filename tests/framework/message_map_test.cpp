// Dispatch through message map chains: order within a table, fall-through to the base, and the
// arguments and answers of each handler signature. No window is needed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework.h"

namespace {

// Control ids used only as table keys; kButton + 50 in the cases below matches no entry at all.
constexpr UINT kButton = 100;
constexpr UINT kCombo = 101;
constexpr UINT kList = 102;
// A handle value that is never drawn: the handler returns it and the test compares it with the
// dispatched answer.
HICON const kDragIcon = reinterpret_cast<HICON>(0x1234);

// Bottom test table of a chain that goes on to CDialog's and CCmdTarget's maps; each handler
// appends its name to calls, so a test sees which handler ran and how many times.
class CBaseDialog : public CDialog {
 public:
  CBaseDialog() : CDialog(1) {}
  std::vector<std::string> calls;
  const MessageMap* GetMessageMap() const override;

 protected:
  void OnOK() override { calls.push_back("Base::OnOK"); }
  void OnButton() { calls.push_back("Base::OnButton"); }
  void OnComboChange() { calls.push_back("Base::OnComboChange"); }
  void OnPaint() { calls.push_back("Base::OnPaint"); }
};

// Redefines OnButton as a private handler of the same name and lists two entries for the same
// button click, so a test can show that only the first matching entry runs.
class CDerivedDialog : public CBaseDialog {
 public:
  const MessageMap* GetMessageMap() const override;
  UINT sysCommand = 0;
  LPARAM sysLparam = 0;
  NMHDR* notifyHeader = nullptr;

 private:
  void OnButton() { calls.push_back("Derived::OnButton"); }
  void OnButtonAgain() { calls.push_back("Derived::OnButtonAgain"); }
  // Gets wParam as id and lParam unchanged; the handler test reads both back.
  void OnSysCommand(UINT id, LPARAM lParam) {
    sysCommand = id;
    sysLparam = lParam;
  }
  HICON OnQueryDragIcon() { return kDragIcon; }
  // Writes 7 through result, which the test expects back as the dispatch's LRESULT.
  void OnClickList(NMHDR* header, LRESULT* result) {
    notifyHeader = header;
    *result = 7;
  }
};

const MessageMap* CBaseDialog::GetMessageMap() const {
  // Function-local statics: the table and map are built on the first call and the same address
  // comes back after that, which the lookup test relies on when it compares entry addresses.
  static const MessageMapEntry entries[] = {
      {WM_COMMAND, BN_CLICKED, kButton, &CBaseDialog::OnButton},
      {WM_COMMAND, CBN_SELCHANGE, kCombo, &CBaseDialog::OnComboChange},
      {WM_PAINT, 0, 0, &CBaseDialog::OnPaint},
  };
  // The base link is CDialog's map, so anything not found here is looked up there next.
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

const MessageMap* CDerivedDialog::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      {WM_SYSCOMMAND, 0, 0, &CDerivedDialog::OnSysCommand},
      {WM_COMMAND, BN_CLICKED, kButton, &CDerivedDialog::OnButton},
      {WM_COMMAND, BN_CLICKED, kButton, &CDerivedDialog::OnButtonAgain},
      {WM_QUERYDRAGICON, 0, 0, &CDerivedDialog::OnQueryDragIcon},
      {WM_NOTIFY, NM_CLICK, kList, &CDerivedDialog::OnClickList},
  };
  static const MessageMap map = MakeMessageMap(CBaseDialog::GetMessageMap(), entries);
  return &map;
}

// One dispatch and the single handler name it should record.
struct RoutingCase {
  const char* what;
  UINT message;
  WPARAM wParam;
  const char* expectedCall;  // nullptr: nothing handles it
};

class MessageMapRouting : public ::testing::TestWithParam<RoutingCase> {};

// result starts at 12345 so an unhandled case can show that the dispatch did not write it.
TEST_P(MessageMapRouting, FirstEntryOfTheMostDerivedTableWins) {
  const RoutingCase& c = GetParam();
  CDerivedDialog dialog;
  LRESULT result = 12345;
  bool handled = dialog.DispatchMessageMap(c.message, c.wParam, 0, result);
  if (c.expectedCall) {
    EXPECT_TRUE(handled);
    EXPECT_EQ(dialog.calls, std::vector<std::string>{c.expectedCall});
  } else {
    EXPECT_FALSE(handled);
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_EQ(result, 12345) << "an unhandled message leaves the answer alone";
  }
}

// IDOK has no entry in either test table; the fourth case reaches Base::OnOK only through
// CDialog's map calling the virtual OnOK.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageMapRouting,
    ::testing::Values(RoutingCase{"own entry before the base's, first of two equal entries",
                                  WM_COMMAND, MAKEWPARAM(kButton, BN_CLICKED), "Derived::OnButton"},
                      RoutingCase{"falls through to the base", WM_COMMAND,
                                  MAKEWPARAM(kCombo, CBN_SELCHANGE), "Base::OnComboChange"},
                      RoutingCase{"plain message in the base", WM_PAINT, 0, "Base::OnPaint"},
                      RoutingCase{"IDOK reaches CDialog's map and the virtual OnOK", WM_COMMAND,
                                  MAKEWPARAM(IDOK, BN_CLICKED), "Base::OnOK"},
                      RoutingCase{"notification code must match", WM_COMMAND,
                                  MAKEWPARAM(kCombo, CBN_DROPDOWN), nullptr},
                      RoutingCase{"control id must match", WM_COMMAND,
                                  MAKEWPARAM(kButton + 50, BN_CLICKED), nullptr},
                      RoutingCase{"message in no table", WM_TIMER, 0, nullptr}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) {
      // The descriptions contain spaces, which gtest does not accept in parameter names, so each
      // case is named by its index, e.g. Case0.
      return "Case" + std::to_string(info.index);
    });

TEST(MessageMapHandlers, PassArgumentsAndAnswers) {
  CDerivedDialog dialog;
  LRESULT result = 0;

  // 0xF123 should arrive as OnSysCommand's id and 0x00500060 as its lParam.
  ASSERT_TRUE(dialog.DispatchMessageMap(WM_SYSCOMMAND, 0xF123, 0x00500060, result));
  EXPECT_EQ(dialog.sysCommand, 0xF123u);
  EXPECT_EQ(dialog.sysLparam, 0x00500060);

  ASSERT_TRUE(dialog.DispatchMessageMap(WM_QUERYDRAGICON, 0, 0, result));
  EXPECT_EQ(result, reinterpret_cast<LRESULT>(kDragIcon));

  // NMHDR fields are hwndFrom, idFrom and code; the entry matches on kList and NM_CLICK.
  NMHDR header{nullptr, kList, NM_CLICK};
  ASSERT_TRUE(
      dialog.DispatchMessageMap(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&header), result));
  EXPECT_EQ(dialog.notifyHeader, &header);
  EXPECT_EQ(result, 7);

  // First the right control with another code, then the right code from kList + 1: neither
  // matches, so both dispatches report unhandled.
  NMHDR otherCode{nullptr, kList, NM_DBLCLK};
  EXPECT_FALSE(
      dialog.DispatchMessageMap(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&otherCode), result));
  NMHDR otherControl{nullptr, kList + 1, NM_CLICK};
  EXPECT_FALSE(dialog.DispatchMessageMap(WM_NOTIFY, kList + 1,
                                         reinterpret_cast<LPARAM>(&otherControl), result));
}

TEST(MessageMapLookup, WalksTheChainFromTheGivenTable) {
  CDerivedDialog dialog;
  const MessageMap* derived = dialog.GetMessageMap();
  const MessageMapEntry* own = FindMessageEntry(derived, WM_COMMAND, BN_CLICKED, kButton);
  const MessageMapEntry* base = FindMessageEntry(derived->base, WM_COMMAND, BN_CLICKED, kButton);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(base, nullptr);
  // Index 1 because the derived table's entry 0 is WM_SYSCOMMAND; the base's button entry is its
  // first.
  EXPECT_EQ(own, &derived->entries[1]);
  EXPECT_EQ(base, &derived->base->entries[0]);
  // IDCANCEL is in neither test table, so the walk goes on to CDialog's map, where the test
  // expects it as entry 1.
  EXPECT_EQ(FindMessageEntry(derived, WM_COMMAND, BN_CLICKED, IDCANCEL),
            &dialog.CDialog::GetMessageMap()->entries[1]);
  // Starting from CCmdTarget's map skips the dialog tables, so IDOK is not found.
  EXPECT_EQ(FindMessageEntry(dialog.CCmdTarget::GetMessageMap(), WM_COMMAND, BN_CLICKED, IDOK),
            nullptr);
}

}  // namespace
