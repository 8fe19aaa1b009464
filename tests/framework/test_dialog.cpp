/*
 * Implements the test dialog and the fixture. CTestDialog records each handler's name in calls
 * before acting. Each DialogTest runs a Watchdog from SetUp to TearDown, so a test that leaves a
 * dialog open ends the program after 60 s. The constructor records every message box and answers
 * IDOK.
 */
#include "test_dialog.h"

#include <cstdio>
#include <cstdlib>

const MessageMap* CTestDialog::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      {WM_COMMAND, BN_CLICKED, IDC_CLOSE_BUTTON, &CTestDialog::OnCloseButton},
      {WM_CLOSE, 0, 0, &CTestDialog::OnClose},
  };
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

// Controls are bound before the texts are exchanged; each DDV_MaxChars follows the DDX_Text of its
// own field.
void CTestDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_NAME, m_nameEdit);
  DDX_Control(pDX, IDC_CHOICE, m_choiceCombo);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_ADDRESS, m_address);
  DDX_Text(pDX, IDC_NAME, m_name);
  DDV_MaxChars(pDX, m_name, 16);
  DDX_Text(pDX, IDC_PASSWORD, m_password);
  DDV_MaxChars(pDX, m_password, 16);
}

void CTestDialog::OnCancel() {
  calls.push_back("OnCancel");
  CDialog::OnCancel();
}

// Like an Exit button: the window goes away without an end code.
void CTestDialog::OnCloseButton() {
  calls.push_back("OnCloseButton");
  DestroyWindow();
}

void CTestDialog::OnClose() {
  calls.push_back("OnClose");
  Default();
}

// Plain Win32 threads: the toolchain's win32 thread model has no std::thread.
Watchdog::Watchdog(const char* testName, DWORD limitMs)
    : m_testName(testName),
      m_limitMs(limitMs),
      m_finished(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr)) {}

// Reads m_finished and m_limitMs through this; m_thread is initialized last, so both are set
// before the thread starts.
DWORD WINAPI Watchdog::Watch(void* watchdog) {
  const Watchdog& self = *static_cast<const Watchdog*>(watchdog);
  if (WaitForSingleObject(self.m_finished, self.m_limitMs) == WAIT_TIMEOUT) {
    std::fprintf(stderr, "%s did not finish within %lu s: a dialog was left running\n",
                 self.m_testName.c_str(), static_cast<unsigned long>(self.m_limitMs / 1000));
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, hence the flush; the limit prints in whole
    // seconds, 60000 ms as 60.
    std::_Exit(1);
  }
  return 0;
}

// Signal, then wait for the thread to return before closing the handles it waits on.
Watchdog::~Watchdog() {
  SetEvent(m_finished);
  WaitForSingleObject(m_thread, INFINITE);
  CloseHandle(m_thread);
  CloseHandle(m_finished);
}

DialogTest::DialogTest()
    : m_boxObserver(SetMessageBoxObserver,
                    [this](HWND owner, const char* text, const char* caption, UINT type) {
                      boxes.push_back({owner, text, caption, type});
                      return IDOK;
                    }) {}

void DialogTest::SetUp() {
  m_watchdog = std::make_unique<Watchdog>(
      ::testing::UnitTest::GetInstance()->current_test_info()->name(), 60000);
}

// Idle actions are cleared while the watchdog still runs; the reset then stops it.
void DialogTest::TearDown() {
  ClearIdleActions();
  m_watchdog.reset();
}
