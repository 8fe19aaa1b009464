/*
 * Pairs BeginPaint and EndPaint on one window handle and PAINTSTRUCT.
 */
#include "paint_dc.h"

#include "wnd.h"

CPaintDC::CPaintDC(CWnd* window)
    : m_window(window->m_hWnd), m_dc(::BeginPaint(m_window, &m_paint)) {}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_window, &m_paint);
}
