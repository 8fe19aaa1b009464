/*
 * Gives a resource template modal behaviour with a modeless window and a loop of its own. DoModal
 * disables the owner, creates the window with CreateDialogParamA passing `this`, shows it and
 * pumps messages while m_continueModal holds. EndDialog and WM_NCDESTROY both clear that flag, so
 * either one ends the run. The static DialogProc gets the object back from DWLP_USER.
 * HandleMessage then tries the dialog's message map, then the application's map for commands, then
 * the dialog colours. The window state's current-message pointer lasts for each handler.
 */
#include "dialog.h"

#include "dialog_colors.h"
#include "dialog_init_data.h"
#include "ui_seam_hooks.h"
#include "win_app.h"

namespace {

void EnsureCommonControls() {
  // Stays false after a failed InitCommonControlsEx, so the next DoModal tries again.
  static bool done = false;
  if (done) return;
  // Registers the list-view and IP-address control classes before any template is created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
  done = ::InitCommonControlsEx(&classes) != FALSE;
}

HINSTANCE ResourceModule() {
  return ::GetModuleHandleA(nullptr);
}

// Messages whose answer a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool ReturnsAnswerDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    // WM_INITDIALOG's return value decides the default focus, so it too goes back directly.
    case WM_INITDIALOG: return true;
    default: return false;
  }
}

}  // namespace

const MessageMap* CDialog::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      {WM_COMMAND, BN_CLICKED, IDOK, &CDialog::OnOK},
      {WM_COMMAND, BN_CLICKED, IDCANCEL, &CDialog::OnCancel},
  };
  // Chained to the CCmdTarget root, so lookups that miss here end there.
  static const MessageMap map = MakeMessageMap(CCmdTarget::GetMessageMap(), entries);
  return &map;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
  // Only when a run was cut short; the members are gone already, so no message may reach us.
  if (m_hWnd) {
    ::SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
    ::DestroyWindow(m_hWnd);
  }
  // A dialog that never got a window (its template failed) is not cleared at WM_NCDESTROY.
  CWinApp* app = GetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

HWND CDialog::OwnerWindow() const {
  HWND owner = m_parent ? m_parent->m_hWnd : nullptr;
  CWinApp* app = GetApp();
  // The main window is used only when it is another window, so the main dialog never owns itself.
  if (!owner && app && app->m_pMainWnd && app->m_pMainWnd != this) {
    owner = app->m_pMainWnd->m_hWnd;
  }
  // A stale owner handle gives an unowned dialog rather than a failed creation.
  return owner && ::IsWindow(owner) ? owner : nullptr;
}

int CDialog::DoModal() {
  // A second DoModal on a running dialog returns -1 instead of nesting.
  if (m_continueModal || m_hWnd) return -1;  // already running
  EnsureCommonControls();
  HINSTANCE module = ResourceModule();
  // Checked first, so a missing template returns -1 before the owner is disabled.
  if (!::FindResourceA(module, MAKEINTRESOURCEA(m_templateId), RT_DIALOG)) return -1;

  HWND owner = OwnerWindow();
  // Only what was disabled here is re-enabled; an owner that is already disabled, such as one
  // under another modal run, stays disabled.
  bool enableOwner = owner && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);
  // Reset so that a run ended only by destroying the window yields IDCANCEL.
  m_modalResult = -1;
  // Set before creation because WM_INITDIALOG runs inside CreateDialogParamA and may call
  // EndDialog; the loop below is then skipped.
  m_continueModal = true;
  HWND created = ::CreateDialogParamA(module, MAKEINTRESOURCEA(m_templateId), owner,
                                      &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (!created) {
    m_continueModal = false;
    if (enableOwner) ::EnableWindow(owner, TRUE);
    return -1;
  }
  if (m_continueModal) {
    // The dialog manager shows a dialog whose template lacks WS_VISIBLE only in DialogBox.
    ::ShowWindow(m_hWnd, SW_SHOW);
    if (ModalRunObserver* observer = InstalledModalRunObserver()) observer->DialogShown(*this);
    RunModalLoop();
  }

  // Hide before enabling the owner, so activation goes back to it and not elsewhere.
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  return m_modalResult == -1 ? IDCANCEL : m_modalResult;
}

void CDialog::RunModalLoop() {
  MSG message;
  while (m_continueModal) {
    ModalRunObserver* observer = InstalledModalRunObserver();
    // The observer's idle action runs only when a peek finds the queue empty. After it, the loop
    // tests m_continueModal again, because the action may have ended the dialog.
    if (observer && !::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) &&
        observer->RunIdleAction())
      continue;
    BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT (or a broken queue): end this run and leave the quit for the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
      m_continueModal = false;
      break;
    }
    // IsDialogMessageA gives Tab, Enter and Esc their dialog handling. Once the window is gone,
    // messages are dispatched plainly.
    if (!m_hWnd || !::IsDialogMessageA(m_hWnd, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
  }
}

void CDialog::EndDialog(int result) {
  // Only sets flags; the loop stops after the current message returns, and DoModal then hides and
  // destroys the window.
  m_modalResult = result;
  m_continueModal = false;
}

BOOL CDialog::OnInitDialog() {
  // The resource strings go into the controls first, then the members' values are loaded.
  ExecuteDialogInitData(m_hWnd, ResourceModule(), m_templateId);
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed validation keeps the dialog open; the DDV_ step has already prompted and focused the
  // field.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::OnWindowGone() {
  ::SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
  DetachBoundControls();
  m_hWnd = nullptr;
  m_continueModal = false;
  CWinApp* app = GetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* dialog;
  if (message == WM_INITDIALOG) {
    // lParam is the `this` passed to CreateDialogParamA; it is stored for every later message.
    dialog = reinterpret_cast<CDialog*>(lParam);
    ::SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    // Set here, before CreateDialogParamA returns, so that OnInitDialog can use m_hWnd.
    dialog->m_hWnd = hWnd;
  } else {
    dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG (WM_SETFONT ...) find no dialog object yet.
  return dialog ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState& window = state();
  // A set passToDefault lets exactly one message fall through to the dialog manager and is then
  // cleared.
  if (window.passToDefault) {
    window.passToDefault = false;
    return FALSE;
  }
  if (message == WM_NCDESTROY) {
    OnWindowGone();
    return FALSE;
  }

  HWND hWnd = m_hWnd;
  const CurrentMessage current{message, wParam, lParam};
  // The outer pointer is saved and restored, so a message sent while a handler runs does not lose
  // the outer one.
  const CurrentMessage* outer = window.current;
  window.current = &current;
  LRESULT answer = 0;
  bool handled;
  if (message == WM_INITDIALOG) {
    answer = OnInitDialog();
    handled = true;
  } else {
    handled = DispatchMessageMap(message, wParam, lParam, answer);
    // Commands that the dialog does not handle go on to the application (ID_HELP ...).
    CWinApp* app = GetApp();
    if (!handled && message == WM_COMMAND && app) {
      handled = app->DispatchMessageMap(message, wParam, lParam, answer);
    }
    // A colour request that no map entry handled gets the application's colours, but only when the
    // application has set them.
    if (!handled && app && app->HasDialogColors() &&
        UsesDialogColors(message, reinterpret_cast<HWND>(lParam))) {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, app->DialogBackgroundColor());
      ::SetTextColor(dc, app->DialogTextColor());
      answer = reinterpret_cast<LRESULT>(app->DialogBackgroundBrush());
      handled = true;
    }
  }
  window.current = outer;

  if (!handled) return FALSE;
  if (ReturnsAnswerDirectly(message)) return answer;
  // The handler may have destroyed the window, so the handle taken before dispatch is checked
  // before the result is stored.
  if (::IsWindow(hWnd)) ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, answer);
  return TRUE;
}
