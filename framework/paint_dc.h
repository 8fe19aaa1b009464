/*
 * A scoped device context for WM_PAINT handlers.
 */
#pragma once
// CPaintDC: BeginPaint on construction, EndPaint on destruction.

#include "win32_headers.h"

class CWnd;

class CPaintDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HDC GetSafeHdc() const { return m_dc; }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_dc, x, y, icon); }

 private:
  // Declared before m_dc, so it is already set when m_dc's initialiser calls BeginPaint.
  HWND m_window;
  PAINTSTRUCT m_paint;
  HDC m_dc;
};
