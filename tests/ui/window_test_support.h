#pragma once
// Runs the real program window under Wine, on the virtual LAN that run_window_tests.sh makes,
// with dunmere-sim answering as the adapters of window_tests_lan.conf. Message boxes and
// program launches are recorded, never shown or started; drive connections come from memory.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "memory_drive_system.h"
#include "net/link.h"
#include "net/link_state.h"
#include "net/window_link.h"
#include "tests/support/dialog_scripts.h"
#include "tests/support/link_state_setup.h"
#include "tests/support/seam_guard.h"
#include "ui/login_dialog.h"
#include "ui/main_dialog.h"
#include "ui/program_launcher.h"
#include "ui/res/resource.h"
#include "ui/utility_app.h"

// One adapter of window_tests_lan.conf, as its search reply lists it.
struct LanAdapter {
  const char* name;
  const char* ip;
  const char* netmask;
  const char* gateway;
};

// The adapters of window_tests_lan.conf in the order the simulator sends its replies.
extern const std::vector<LanAdapter> kLanAdapters;

struct RecordedBox {
  std::string text;
  std::string caption;
  UINT type;
};

struct RecordedLaunch {
  std::string commandLine;
  unsigned showCommand;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  void SetUp() override;
  void TearDown() override;

  // Runs the program as WinMain would (CUtilityApp::InitInstance) and calls body with the live
  // main window from inside its modal loop, once the window is shown and its first paints are
  // done. The window is ended with IDCANCEL afterwards unless body ended it (endedByTest then
  // says so). Returns what InitInstance returned.
  BOOL RunProgram(const std::function<void(CMainDialog& window)>& body);

  // Answers every login prompt from now on: types the user name (when not empty) and the
  // password and presses OK, or with nullopt presses Cancel. promptsSeen gets what each prompt's
  // user name field showed first, "admin fixed" or "alice editable", and the drive system's
  // record a note "prompt" between the calls made before and after it.
  void AnswerPrompt(std::optional<Credentials> typed);

  bool endedByTest = false;
  MemoryDriveSystem drives;
  std::vector<RecordedBox> boxes;
  std::vector<RecordedLaunch> launches;
  std::vector<std::string> promptsSeen;

 private:
  std::optional<SeamGuard<DialogScript>> m_promptScript;
  SeamGuard<MessageBoxObserver> m_boxObserver;
  SeamGuard<ProgramLauncher> m_launcher;
  SeamGuard<DialogScripts> m_scripts{SetDialogScripts, {}};
  SeamGuard<DriveSystem*> m_drives{SetActiveDriveSystem, &drives};
};

// Installs `script` for the dialogs of `templateId` until the returned guard goes.
SeamGuard<DialogScript> ScriptDialog(UINT templateId, DialogScript script);

// A button click as the control sends it.
void Click(CWnd& window, int id);
// Posts a key press to the window that has the keyboard focus, so that the running modal
// loop's dialog handling sees it as typed.
void PressKey(UINT virtualKey);
// Repaints the window and its children now (WM_PAINT handled before this returns).
void RepaintNow(CWnd& window);

// The texts of every row of a list view, cells joined by '|'.
std::vector<std::string> ListRows(CListCtrl& list);
// Rows whose state has LVIS_SELECTED.
std::vector<int> SelectedRows(CListCtrl& list);
void SelectRow(CListCtrl& list, int row);

// Runs a search on the endpoint as it is now and returns how many adapters answered.
int AdaptersAnsweringNow();

// The window's endpoint with every request recorded; optionally it hides the datagrams of one
// opcode, as if the adapter's answers of that kind never arrived.
class RecordingLink : public Link {
 public:
  void Send(const uint8_t* bytes, int count) override;
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override { WindowEndpointLink().Pause(milliseconds); }
  int64_t NowMilliseconds() override { return WindowEndpointLink().NowMilliseconds(); }

  std::vector<std::vector<uint8_t>> sent;
  int hiddenOpcode = -1;
  std::function<void()> onSend;  // runs before each request goes out
};

// Clicks a row of the list with the mouse, as a user does; the messages the click brings are
// handled before this returns. False when no click notification came.
bool MouseClickRow(CMainDialog& window, int row);
// Selects the row (none for -1) and sends the click notification that the list sends.
void NotifyClick(CMainDialog& window, int row);
// Picks an item of the DHCP Client combo as a user does: the selection, then its notification.
void ChooseDhcp(CMainDialog& window, const char* text);
// The four parts of an IP address field, "a.b.c.d", or "blank".
std::string FieldText(const CIPAddressCtrl& field);
