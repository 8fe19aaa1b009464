#include "ui/utility_app.h"

#include <cstdlib>

#include "net/window_link.h"
#include "ui/main_dialog.h"

const MessageMap* CUtilityApp::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      {WM_COMMAND, BN_CLICKED, ID_HELP, &CWinApp::OnHelp},
  };
  static const MessageMap map = MakeMessageMap(CWinApp::GetMessageMap(), entries);
  return &map;
}

BOOL CUtilityApp::InitInstance() {
  AfxEnableControlContainer();
  // Before the window: its initialisation searches for adapters at once. Without a socket layer
  // the process ends here, before any window, with status 1 (exit runs the exit handlers).
  if (!NetworkStartup()) std::exit(1);
  Enable3dControlsStatic();

  CMainDialog dialog;
  m_pMainWnd = &dialog;
  SetDialogBkColor(kDialogBackground, kDialogText);
  // Every end of the window (Exit, close, Enter, Esc, or a template that fails) ends the run.
  dialog.DoModal();
  return FALSE;
}
