#pragma once
// CMenu: a menu handle that the object does not own, so it is copied freely.

#include "win32_headers.h"

class CMenu {
 public:
  explicit CMenu(HMENU hMenu) : m_hMenu(hMenu) {}

  HMENU m_hMenu;

  // False for the null menu (a window without a system menu).
  explicit operator bool() const { return m_hMenu != nullptr; }

  BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, const char* text = nullptr) {
    return ::AppendMenuA(m_hMenu, flags, idNewItem, text);
  }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
};
