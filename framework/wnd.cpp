/*
 * Holds the out-of-line members of the window wrapper. Per-window state is made on first use,
 * DDX-bound controls are released when their window goes, window text is read, and the message
 * being handled is passed on to DefDlgProcA. Default works only while a handler has set current in
 * the state.
 */
#include "wnd.h"

#include <vector>

#include "data_exchange.h"
#include "ui_seam.h"

CWnd::~CWnd() = default;

// The state is created only on the first call, so a CWnd used as a bare control handle never
// allocates one.
CWnd::WindowState& CWnd::state() {
  if (!m_state) m_state = std::make_unique<WindowState>();
  return *m_state;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  m_hWnd = nullptr;
  return hWnd;
}

void CWnd::DetachBoundControls() {
  if (!m_state) return;
  for (CWnd* control : m_state->bound) control->Detach();
  m_state->bound.clear();
}

CString CWnd::GetWindowText() const {
  int length = ::GetWindowTextLengthA(m_hWnd);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  int copied = ::GetWindowTextA(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
  // The count actually copied bounds the string, not the length asked for first, so a failed copy
  // (0 or less) gives an empty string.
  return CString(std::string(buffer.data(), copied > 0 ? copied : 0));
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  return ShowMessageBox(m_hWnd, text, caption ? caption : "Error", type);
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::Default() {
  if (!m_state || !m_state->current || !m_hWnd) return 0;
  // The message is copied before the call, so DefDlgProcA gets the values it had on entry.
  const CurrentMessage message = *m_state->current;
  // The dialog window procedure first calls our dialog procedure again with the same
  // message; the flag makes that call decline, so the default handling runs.
  m_state->passToDefault = true;
  LRESULT result = ::DefDlgProcA(m_hWnd, message.message, message.wParam, message.lParam);
  // The flag is cleared afterwards so that later calls of the dialog procedure are handled
  // normally again.
  if (m_state) m_state->passToDefault = false;
  return result;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate != FALSE);
  DoDataExchange(&exchange);
  return !exchange.Failed();
}

void CWnd::DoDataExchange(CDataExchange*) {}
