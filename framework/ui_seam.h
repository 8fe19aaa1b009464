#pragma once
// The seam between the program's user interface and its tests. Every message box goes through
// ShowMessageBox and every modal dialog through CDialog::DoModal; tests install an observer
// that answers the boxes, and one that watches every modal run (tests/support/dialog_scripts.h
// drives the real dialogs with it). The program itself installs neither.

#include <functional>

#include "win32_headers.h"

class CDialog;

// Shows a message box owned by `owner`, or hands it to the installed observer, and returns the
// button pressed (IDOK ...).
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Receives what the box would show and returns the answer; no box appears.
using MessageBoxObserver =
    std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
// Installs `observer` (an empty one restores real boxes); returns the previous one.
MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer);

// What a test sees of each modal run.
class ModalRunObserver {
 public:
  virtual ~ModalRunObserver() = default;
  // The dialog has initialised and is shown; its modal loop starts next. The observer may
  // fill controls, send messages or end the dialog.
  virtual void DialogShown(CDialog& dialog) = 0;
  // The running loop found its message queue empty (pending paints handled): the observer may
  // run one action of its own, which may open a modal dialog in turn. True when it ran one.
  virtual bool RunIdleAction() = 0;
};
// Installs `observer` for every modal run from now on (nullptr removes it); returns the previous
// one.
ModalRunObserver* SetModalRunObserver(ModalRunObserver* observer);
