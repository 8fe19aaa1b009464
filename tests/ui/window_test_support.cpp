/*
 * Drives the program's real main window from tests. The fixture's constructor and guards send
 * message boxes, launches, dialog scripts and drive calls into fields the tests read, and SetUp
 * and TearDown reset the shared link and mapped-drive state around each test. RunProgram starts
 * the application and runs the test body from an idle action inside the main dialog's modal loop.
 * It then queues a second idle action that ends the dialog if the body left it running. The free
 * helpers stand in for user input, mostly by sending the notifications a control would send, and
 * in MouseClickRow by real mouse input waited on through a message pump.
 */
#include "window_test_support.h"

#include "drives/mapped_drive_table.h"
#include "net/discovery.h"
#include "net/link_state.h"
#include "net/window_link.h"

// Keep in step with window_tests_lan.conf.
const std::vector<LanAdapter> kLanAdapters = {
    {"NAS-STUDIO", "10.213.1.10", "255.255.255.0", "10.213.1.254"},
    {"NAS-LOBBY", "10.213.1.11", "255.255.255.0", "10.213.1.254"},
    {"OFFICE-DISK", "10.213.2.20", "255.255.0.0", "10.213.0.1"},
    {"SHELF-1", "10.213.1.31", "255.255.255.0", "10.213.1.1"},
    {"SHELF-2", "10.213.1.32", "255.255.255.0", "10.213.1.1"},
    {"SHELF-3", "10.213.1.33", "255.255.255.0", "10.213.1.1"},
    {"LAB-24", "192.168.0.20", "255.255.255.0", "192.168.0.1"},
    {"LAB-16", "192.168.0.21", "255.255.0.0", "192.168.0.1"},
    {"STUCK", "10.213.1.40", "255.255.255.0", "10.213.1.1"},
    {"MOVER", "10.213.1.50", "255.255.255.0", "10.213.1.1"},
};

// Both recorders only append. The box observer answers IDOK, so code that checks the box's result
// takes the OK path.
WindowTest::WindowTest()
    : m_boxObserver(SetMessageBoxObserver,
                    [this](HWND, const char* text, const char* caption, UINT type) {
                      boxes.push_back({text, caption, type});
                      return IDOK;
                    }),
      m_launcher(SetProgramLauncher, [this](const char* commandLine, unsigned showCommand) {
        launches.push_back({commandLine, showCommand});
      }) {}

// Starts each test from empty global link and mapped-drive tables, so adapters or mappings from an
// earlier test do not carry over.
void WindowTest::SetUp() {
  ResetDeviceLinkState();
  ResetMappedDriveTable();
}

void WindowTest::TearDown() {
  // Balances the program's NetworkStartup when the window ended without closing the endpoint;
  // a second shutdown after Exit or close finds nothing left to close.
  NetworkShutdown();
  // Drops idle actions that never ran, so none queued in this test runs in the next one.
  ClearIdleActions();
}

void WindowTest::AnswerPrompt(std::optional<Credentials> typed) {
  // Only one prompt script is held; the earlier guard goes before the new one is made.
  m_promptScript.reset();
  const auto setLoginScript = [](DialogScript script) {
    return SetDialogScript(IDD_LOGIN, std::move(script));
  };
  m_promptScript.emplace(setLoginScript, [this, typed](CDialog& dialog) {
    CLoginDialog& login = static_cast<CLoginDialog&>(dialog);
    // The note lands in the same call record as the connection calls, which is how Sequence places
    // "prompt" between the cancel and the add.
    drives.Note("prompt");
    promptsSeen.push_back(login.m_editUserName.GetWindowText().str() +
                          (login.m_editUserName.IsWindowEnabled() ? " editable" : " fixed"));
    // With nullopt the prompt is cancelled without typing anything.
    if (!typed) {
      Click(login, IDCANCEL);
      return;
    }
    // An empty user name leaves what the dialog filled in, so a fixed field keeps its name. The
    // password is written through the control found by IDC_PASSWORD.
    if (typed->userName[0]) login.m_editUserName.SetWindowText(typed->userName);
    ::SetWindowTextA(::GetDlgItem(login.m_hWnd, IDC_PASSWORD), typed->password);
    Click(login, IDOK);
  });
}

// body and the dialog are captured by reference. That holds because InitInstance returns only
// after the modal loop has ended.
BOOL WindowTest::RunProgram(const std::function<void(CMainDialog& window)>& body) {
  CUtilityApp app;
  endedByTest = false;
  const SeamGuard<DialogScript> script =
      ScriptDialog(IDD_MAIN_DIALOG, [this, &body](CDialog& dialog) {
        // Deferring to an idle action lets the dialog finish showing and painting before body
        // runs.
        RunWhenIdle([this, &body, &dialog] {
          body(static_cast<CMainDialog&>(dialog));
          // What body posted (keys, a close) is handled first; then the window is ended unless
          // that ended it already.
          const HWND window = dialog.m_hWnd;
          RunWhenIdle([this, &dialog, window] {
            // Does nothing when body closed the window or ended its modal loop; otherwise it
            // records endedByTest and ends with IDCANCEL.
            if (!::IsWindow(window) || !dialog.IsRunningModal()) return;
            endedByTest = true;
            dialog.EndDialog(IDCANCEL);
          });
        });
      });
  const BOOL result = app.InitInstance();
  // Unrun actions, such as the closer after body closed the window, hold references to dialog and
  // body that die when this returns.
  ClearIdleActions();
  EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main-window pointer outlived the window";
  return result;
}

SeamGuard<DialogScript> ScriptDialog(UINT templateId, DialogScript script) {
  return {[templateId](DialogScript replacement) {
            return SetDialogScript(templateId, std::move(replacement));
          },
          std::move(script)};
}

// lParam carries the control's handle as a real BN_CLICKED does; it is null when no control has
// that id.
void Click(CWnd& window, int id) {
  window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(window.m_hWnd, id)));
}

// Posted rather than sent, so the keys pass through the modal loop's dialog handling. lParam 1 is
// a repeat count of one; 0xC0000000 adds the previous-state and transition bits of a key-up.
void PressKey(UINT virtualKey) {
  HWND focus = ::GetFocus();
  ASSERT_NE(focus, nullptr) << "no window has the keyboard focus";
  ::PostMessageA(focus, WM_KEYDOWN, virtualKey, 1);
  ::PostMessageA(focus, WM_KEYUP, virtualKey, 1 | 0xC0000000);
}

void RepaintNow(CWnd& window) {
  ::RedrawWindow(window.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

std::vector<std::string> ListRows(CListCtrl& list) {
  // Columns are counted from the header control. For example, cells "photos" and "G:" give
  // "photos|G:", and an empty Location gives "backup|".
  const HWND header = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER));
  const int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  std::vector<std::string> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
      if (column > 0) text += '|';
      text += list.GetItemText(row, column).str();
    }
    rows.push_back(text);
  }
  return rows;
}

std::vector<int> SelectedRows(CListCtrl& list) {
  std::vector<int> rows;
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}

void SelectRow(CListCtrl& list, int row) {
  // Sets selection and focus on this row without clearing other rows; NotifyClick clears them
  // first.
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int AdaptersAnsweringNow() {
  SearchAdapters();
  return static_cast<int>(g_link.adapterList.count);
}

void RecordingLink::Send(const uint8_t* bytes, int count) {
  if (onSend) onSend();
  sent.emplace_back(bytes, bytes + count);
  WindowEndpointLink().Send(bytes, count);
}

PollResult RecordingLink::Poll(ReceiveArea& area) {
  const PollResult result = WindowEndpointLink().Poll(area);
  // Only non-empty datagrams are tested, so area[0] is read only when a byte arrived.
  if (result.outcome == PollOutcome::kDatagram && result.length > 0 && area[0] == hiddenOpcode)
    return {PollOutcome::kNoDatagram, 0};
  return result;
}

namespace {

// Handles what is queued now, and what arrives within the time given.
void HandleMessagesFor(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  // The body runs at least once, so zero milliseconds still drains the queue. The unsigned tick
  // difference stays right across a tick-count wrap.
  do {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    ::Sleep(10);
  } while (::GetTickCount() - start < milliseconds);
}

}  // namespace

bool MouseClickRow(CMainDialog& window, int row) {
  CListCtrl& list = window.m_adapterList;
  // Scrolls the row into view first, since the rectangle is in client coordinates and an
  // off-screen row would be missed.
  list.EnsureVisible(row, FALSE);
  RECT bounds{};
  // LVM_GETITEMRECT reads from left which part to measure, here the label.
  bounds.left = LVIR_LABEL;
  list.SendMessage(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
  POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  ::ClientToScreen(list.m_hWnd, &centre);
  ::SetForegroundWindow(window.m_hWnd);
  ::SetCursorPos(centre.x, centre.y);
  const int clicksBefore = window.m_adapterSelected;
  // Zeroed so that the wait below notices the handler setting it. After a 3000 ms timeout the old
  // value is restored.
  window.m_adapterSelected = 0;
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, press, sizeof(INPUT));
  // The click handler fetches the share list, which takes up to about a second.
  const DWORD start = ::GetTickCount();
  while (window.m_adapterSelected == 0 && ::GetTickCount() - start < 3000) HandleMessagesFor(20);
  // Only 1 counts as a click; another nonzero value ends the wait but returns false.
  const bool clicked = window.m_adapterSelected == 1;
  if (!clicked) window.m_adapterSelected = clicksBefore;
  return clicked;
}

void NotifyClick(CMainDialog& window, int row) {
  CListCtrl& list = window.m_adapterList;
  // -1 clears every row, so the handler sees only the given row selected, or none for row -1.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  if (row >= 0) SelectRow(list, row);
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = list.m_hWnd;
  click.hdr.idFrom = IDC_ADAPTER_LIST;
  click.hdr.code = NM_CLICK;
  click.iItem = row;
  // Sent, not posted, so the click handler has run when this returns.
  window.SendMessage(WM_NOTIFY, IDC_ADAPTER_LIST, reinterpret_cast<LPARAM>(&click));
}

void ChooseDhcp(CMainDialog& window, const char* text) {
  CComboBox& combo = window.m_dhcpCombo;
  // With no exact match SetCurSel gets -1 and clears the choice, yet the notification is still
  // sent.
  combo.SetCurSel(static_cast<int>(
      combo.SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text))));
  window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DHCP_COMBO, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo.m_hWnd));
}

std::string FieldText(const CIPAddressCtrl& field) {
  // "blank" keeps an empty field apart from 0.0.0.0.
  if (field.IsBlank()) return "blank";
  BYTE octets[4];
  field.GetAddress(octets[0], octets[1], octets[2], octets[3]);
  return std::to_string(octets[0]) + '.' + std::to_string(octets[1]) + '.' +
         std::to_string(octets[2]) + '.' + std::to_string(octets[3]);
}
