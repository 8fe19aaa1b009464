#pragma once
// The dialogs and the fixture that the framework tests run: real Win32 dialogs from this
// directory's .rc, driven through the UI seam.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework.h"
#include "test_resources.h"
#include "tests/support/dialog_scripts.h"
#include "tests/support/seam_guard.h"

// IDD_TEST with bound controls, two exchanged texts limited to 16 characters, and handlers
// that record what ran.
class CTestDialog : public CDialog {
 public:
  CTestDialog() : CDialog(IDD_TEST) {}

  CEdit m_nameEdit;
  CComboBox m_choiceCombo;
  CListCtrl m_list;
  CIPAddressCtrl m_address;
  CString m_name;
  CString m_password;
  std::vector<std::string> calls;

  const MessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;

 private:
  void OnCloseButton();
  void OnClose();
};

struct RecordedBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Ends the test program with a message when a test has not finished in time: a dialog that a
// fault leaves open would otherwise wait for input forever.
class Watchdog {
 public:
  Watchdog(const char* testName, DWORD limitMs);
  ~Watchdog();

 private:
  static DWORD WINAPI Watch(void* watchdog);

  std::string m_testName;
  DWORD m_limitMs;
  HANDLE m_finished;  // set when the test has finished in time
  HANDLE m_thread;
};

// A fresh application object per test; message boxes are recorded and answered IDOK; scripts
// and idle actions never outlive the test.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  void SetUp() override;
  void TearDown() override;

  CWinApp app;
  std::vector<RecordedBox> boxes;

 private:
  std::unique_ptr<Watchdog> m_watchdog;
  SeamGuard<MessageBoxObserver> m_boxObserver;
  SeamGuard<DialogScripts> m_scripts{SetDialogScripts, {}};
};
