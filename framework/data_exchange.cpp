/*
 * Carries out the DDX_ and DDV_ steps on the dialog's child controls, which it finds by id. One
 * CDataExchange is shared by every step. Its failed flag stops all later steps. Its last prepared
 * control is the field a DDV_ check applies to and the field that gets the focus on failure.
 */
#include "data_exchange.h"

#include "ui_seam.h"

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_dialog->m_hWnd, id);
  if (!control) m_failed = true;
  m_lastControl = control;
  return control;
}

void CDataExchange::Fail() {
  m_failed = true;
  if (m_lastControl) {
    ::SetFocus(m_lastControl);
    ::SendMessageA(m_lastControl, EM_SETSEL, 0, -1);
  }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (pDX->Failed() || control.m_hWnd) return;
  HWND child = ::GetDlgItem(pDX->m_dialog->m_hWnd, id);
  if (!child) {
    // Cleared before failing, so that Fail does not focus a field left over from an earlier
    // DDX_Text.
    pDX->m_lastControl = nullptr;
    pDX->Fail();
    return;
  }
  control.Attach(child);
  pDX->m_dialog->state().bound.push_back(&control);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  if (pDX->Failed()) return;
  HWND field = pDX->PrepareCtrl(id);
  if (!field) return;
  CWnd wrapper(field);
  if (pDX->m_saveAndValidate) {
    value = wrapper.GetWindowText();
  } else {
    wrapper.SetWindowText(value);
  }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
  if (pDX->Failed() || !pDX->m_lastControl) return;
  if (!pDX->m_saveAndValidate) {
    ::SendMessageA(pDX->m_lastControl, EM_LIMITTEXT, maxChars, 0);
    return;
  }
  if (value.GetLength() <= maxChars) return;
  CString prompt;
  prompt.Format("Please enter no more than %d characters.", maxChars);
  ShowMessageBox(pDX->m_dialog->m_hWnd, prompt, "Warning", MB_OK | MB_ICONWARNING);
  pDX->Fail();
}
