#pragma once
// Scripts that drive the real dialogs in tests, through the UI seam's modal-run observer, which
// the first script or idle action installs for the rest of the test program.

#include <functional>
#include <map>

#include "framework.h"

// Runs inside DoModal each time a dialog from `templateId` has initialised and is shown,
// before its modal loop starts. It gets the live dialog and may fill controls, send messages
// (a click: dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0)), queue idle
// actions, or end the dialog. A dialog that the script leaves open runs on as usual.
using DialogScript = std::function<void(CDialog& dialog)>;
// Installs `script` for `templateId` until replaced (an empty script removes it); returns the
// one it replaced, empty when there was none.
DialogScript SetDialogScript(UINT templateId, DialogScript script);
// The scripts of all templates at once: installs `scripts` (an empty set removes all) and
// returns those it replaced.
using DialogScripts = std::map<UINT, DialogScript>;
DialogScripts SetDialogScripts(DialogScripts scripts);

// Queues `action` for the innermost running modal loop, which runs it when its message queue
// is empty (pending paints handled). Actions run one at a time, in order; an action that opens
// a modal dialog lets that dialog's loop run the next ones.
void RunWhenIdle(std::function<void()> action);
// Drops queued idle actions that have not run.
void ClearIdleActions();
