#pragma once
// The About box: the program's icon, the product line and the version; it only closes.

#include "framework.h"

// Everything but the template is CDialog's: no members, no exchange, no entries of its own.
class CAboutDialog : public CDialog {
 public:
  CAboutDialog();
};
