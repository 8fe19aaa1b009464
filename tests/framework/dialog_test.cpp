// Modal runs of real dialogs: creation failure, the ways a run ends, the main-window pointer,
// ownership of nested dialogs, the default handling of the current message, dialog-init data.

#include <string>

#include "test_dialog.h"

namespace {

// Click sends BN_CLICKED with the button's own handle in lParam and handles it before returning,
// unlike the posted clicks in the OK and Cancel test.
void Click(CWnd& dialog, int id) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
}

// Paints itself through CPaintDC, as a minimised main window draws its icon.
class CPaintingDialog : public CDialog {
 public:
  CPaintingDialog() : CDialog(IDD_PLAIN) {}
  int paints = 0;
  HDC paintedOn = nullptr;
  // The WM_PAINT entry is chained onto CDialog's map. The function-local statics build the map
  // once, and every instance shares it.
  const MessageMap* GetMessageMap() const override {
    static const MessageMapEntry entries[] = {
        {WM_PAINT, 0, 0, &CPaintingDialog::OnPaint},
    };
    static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
    return &map;
  }

 private:
  // Painting through CPaintDC validates the update region, which the test checks after
  // invalidating. paintedOn records the DC handle it was given.
  void OnPaint() {
    CPaintDC dc(this);
    paintedOn = dc.GetSafeHdc();
    ++paints;
  }
};

// The first idle action counts at least one paint and then invalidates the whole client area. By
// the second idle action the handler has painted again and GetUpdateRect finds nothing left to
// paint.
TEST_F(DialogTest, PaintHandlerValidatesThroughCPaintDCBeforeIdleActionsRun) {
  CPaintingDialog dialog;
  BOOL stillInvalid = TRUE;
  int paintsAtFirstIdle = 0;
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    RunWhenIdle([&] {
      paintsAtFirstIdle = dialog.paints;
      ::InvalidateRect(live.m_hWnd, nullptr, TRUE);
    });
    RunWhenIdle([&] {
      stillInvalid = ::GetUpdateRect(live.m_hWnd, nullptr, FALSE);
      live.EndDialog(IDOK);
    });
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_GE(paintsAtFirstIdle, 1) << "the first paint comes before the first idle action";
  EXPECT_GT(dialog.paints, paintsAtFirstIdle);
  EXPECT_NE(dialog.paintedOn, nullptr);
  EXPECT_FALSE(stillInvalid);
}

// The timer callback receives no pointer of its own, so the dialog to end must be stored here
// before the timer fires.
CDialog* timedDialog = nullptr;  // what EndTimedDialog ends

void CALLBACK EndTimedDialog(HWND, UINT, UINT_PTR, DWORD) {
  timedDialog->EndDialog(IDOK);
}

// As in the program, which installs no observer: the run goes by its messages alone, and no
// script runs.
TEST_F(DialogTest, WithoutAnObserverTheRunGoesByItsMessagesAlone) {
  bool scriptRan = false;
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    scriptRan = true;
    live.EndDialog(IDCANCEL);
  });
  // Setting the modal-run observer to null through SeamGuard is what keeps the script from running
  // in this test.
  SeamGuard<ModalRunObserver*> none(SetModalRunObserver, nullptr);
  CDialog dialog(IDD_PLAIN);
  timedDialog = &dialog;
  // With no window given, this is a thread timer: its WM_TIMER messages arrive through the modal
  // loop's queue, and after about 50 ms the callback ends the dialog with IDOK.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, EndTimedDialog);
  ASSERT_NE(timer, 0u);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ::KillTimer(nullptr, timer);
  EXPECT_FALSE(scriptRan);
}

// When the template cannot be loaded, DoModal returns -1 without creating a window, so the script
// never runs.
TEST_F(DialogTest, MissingTemplateReturnsMinusOneWithoutAWindow) {
  CDialog dialog(IDD_MISSING);
  bool scriptRan = false;
  SetDialogScript(IDD_MISSING, [&](CDialog&) { scriptRan = true; });
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Destroying a CDialog clears app.m_pMainWnd only when it points at that same object. The failed
// dialog in the first block leaves it null, while destroying 'gone' leaves it pointing at 'other'.
TEST_F(DialogTest, AMainWindowWhoseTemplateFailsIsNotLeftBehindAsTheMainWindow) {
  {
    CDialog dialog(IDD_MISSING);
    app.m_pMainWnd = &dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
  }
  EXPECT_EQ(app.m_pMainWnd, nullptr);

  CDialog other(IDD_PLAIN);
  app.m_pMainWnd = &other;
  { CDialog gone(IDD_MISSING); }
  EXPECT_EQ(app.m_pMainWnd, &other) << "only the object that goes away is cleared";
}

// DoModal on a dialog that is already running returns -1 at once and leaves the live window as it
// was.
TEST_F(DialogTest, ARunningDialogIsNotRunAgain) {
  CDialog dialog(IDD_PLAIN);
  int nested = 0;
  HWND window = nullptr;
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    window = live.m_hWnd;
    nested = live.DoModal();
    EXPECT_EQ(live.m_hWnd, window);
    live.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(nested, -1);
}

TEST_F(DialogTest, OkAndCancelEndTheRunWithTheirCodes) {
  struct Case {
    int button;
    int expected;
  };
  // The click is posted rather than sent, so the modal loop handles it after the script returns,
  // and DoModal returns the button's id.
  for (Case c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}}) {
    CDialog dialog(IDD_PLAIN);
    HWND seen = nullptr;
    SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
      seen = live.m_hWnd;
      EXPECT_TRUE(live.IsRunningModal());
      EXPECT_TRUE(::IsWindowVisible(live.m_hWnd));
      live.PostMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), c.expected);
    EXPECT_FALSE(::IsWindow(seen)) << "the window is gone when DoModal returns";
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
}

// A handler that destroys the window ends the run with IDCANCEL. Afterwards the window is gone,
// m_hWnd is null, and app.m_pMainWnd, which pointed at this dialog, is cleared.
TEST_F(DialogTest, DestroyWindowInAHandlerEndsTheRunAndClearsTheMainWindow) {
  CTestDialog dialog;
  app.m_pMainWnd = &dialog;
  HWND seen = nullptr;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    seen = live.m_hWnd;
    // Clicked from inside the modal loop, as a user would.
    RunWhenIdle([&] { Click(live, IDC_CLOSE_BUTTON); });
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"OnCloseButton"});
  EXPECT_FALSE(::IsWindow(seen));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// Only a main-window pointer that names the dialog that ended is cleared. The first run leaves it
// at 'other', and the second run, where it names the dialog, clears it.
TEST_F(DialogTest, EndingNormallyAlsoClearsTheMainWindowButLeavesOtherPointers) {
  CDialog other(IDD_PLAIN);
  CDialog dialog(IDD_PLAIN);
  app.m_pMainWnd = &other;
  SetDialogScript(IDD_PLAIN, [](CDialog& live) { live.EndDialog(IDOK); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(app.m_pMainWnd, &other);

  app.m_pMainWnd = &dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// WM_CLOSE reaches OnClose, and passing it to the default handling leads to OnCancel. The calls
// are recorded in that order and the run ends with IDCANCEL.
TEST_F(DialogTest, CloseHandlerPassingToDefaultEndsAsCancel) {
  CTestDialog dialog;
  SetDialogScript(IDD_TEST, [](CDialog& live) { live.PostMessage(WM_CLOSE); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnClose", "OnCancel"}));
}

// Called from the script, Default is outside any message handler, so it has no current message to
// pass on and returns 0. The starting value -5 tells that apart from a call that never ran.
TEST_F(DialogTest, DefaultOutsideAHandlerDoesNothing) {
  CTestDialog dialog;
  LRESULT result = -5;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    result = live.Default();
    live.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(result, 0);
}

// The idle actions run in order: the first starts the inner run, the second runs inside the inner
// run's loop, and the third runs after the inner dialog ends. During the inner run the main window
// owns the inner dialog and is disabled.
TEST_F(DialogTest, NestedDialogIsOwnedByTheMainWindowWhichIsDisabledMeanwhile) {
  CTestDialog mainDialog;
  app.m_pMainWnd = &mainDialog;
  HWND innerOwner = nullptr;
  BOOL mainEnabledDuringInner = TRUE;
  int innerResult = 0;
  HWND mainWindow = nullptr;
  CDialog inner(IDD_PLAIN);
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    mainWindow = live.m_hWnd;
    // The inner run's loop takes over the queue until the inner dialog ends.
    RunWhenIdle([&] { innerResult = inner.DoModal(); });
    RunWhenIdle([&] {
      mainEnabledDuringInner = ::IsWindowEnabled(mainDialog.m_hWnd);
      innerOwner = ::GetWindow(inner.m_hWnd, GW_OWNER);
      Click(inner, IDOK);
    });
    RunWhenIdle([&] {
      EXPECT_TRUE(::IsWindowEnabled(mainDialog.m_hWnd)) << "enabled again after the inner run";
      mainDialog.EndDialog(IDCANCEL);
    });
  });
  EXPECT_EQ(mainDialog.DoModal(), IDCANCEL);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_FALSE(mainEnabledDuringInner);
  EXPECT_EQ(innerOwner, mainWindow);
}

// The combo's two items come from the template's dialog-init data and are already there when the
// script runs. Nothing selects one, so GetCurSel gives CB_ERR.
TEST_F(DialogTest, DialogInitDataFillsTheComboBeforeTheExchange) {
  CTestDialog dialog;
  std::vector<std::string> items;
  int selection = 0;
  SetDialogScript(IDD_TEST, [&](CDialog&) {
    for (int i = 0; i < dialog.m_choiceCombo.GetCount(); ++i) {
      items.push_back(dialog.m_choiceCombo.GetLBText(i).str());
    }
    selection = dialog.m_choiceCombo.GetCurSel();
    dialog.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(items, (std::vector<std::string>{"Disabled", "Enabled"}));
  EXPECT_EQ(selection, CB_ERR);
}

// Each MessageBox call is recorded in boxes with its owner window, text, caption and type, and
// answers IDOK. A call with no caption gets "Error".
TEST_F(DialogTest, MessageBoxGoesThroughTheSeamOwnedByTheWindow) {
  CTestDialog dialog;
  int answer = 0;
  HWND window = nullptr;
  SetDialogScript(IDD_TEST, [&](CDialog& live) {
    window = live.m_hWnd;
    answer = live.MessageBox("Please select an adapter to configure.", "Warning",
                             MB_OK | MB_ICONWARNING);
    live.MessageBox("No caption");
    live.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(answer, IDOK);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, window);
  EXPECT_EQ(boxes[0].text, "Please select an adapter to configure.");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(boxes[1].caption, "Error");
}

// A script belongs to a template id, not to a dialog object, so both dialogs run it. Once it is
// set to nullptr, the third run needs an idle action to end it.
TEST_F(DialogTest, AScriptRunsOnEveryRunOfItsTemplateUntilRemoved) {
  int runs = 0;
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    ++runs;
    live.EndDialog(IDOK);
  });
  CDialog first(IDD_PLAIN);
  CDialog second(IDD_PLAIN);
  ASSERT_EQ(first.DoModal(), IDOK);
  ASSERT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(runs, 2);

  SetDialogScript(IDD_PLAIN, nullptr);
  CDialog third(IDD_PLAIN);
  RunWhenIdle([&] { third.EndDialog(IDCANCEL); });
  EXPECT_EQ(third.DoModal(), IDCANCEL);
  EXPECT_EQ(runs, 2);
}

// SetDialogScript returns the script it replaced, which tests false when there was none.
// SetDialogScripts swaps in a whole set and returns the old one. Here "first" runs through
// 'replaced', then the two scripts in the returned set run, in the order the calls are made.
TEST_F(DialogTest, ScriptSettersReturnWhatTheyReplaced) {
  std::vector<std::string> ran;
  auto script = [&ran](const char* name) {
    return [&ran, name](CDialog&) { ran.push_back(name); };
  };
  CDialog notRun(IDD_PLAIN);

  EXPECT_FALSE(SetDialogScript(IDD_PLAIN, script("first")));
  EXPECT_FALSE(SetDialogScript(IDD_TEST, script("other template")));
  DialogScript replaced = SetDialogScript(IDD_PLAIN, script("second"));
  ASSERT_TRUE(replaced);
  replaced(notRun);

  DialogScripts all = SetDialogScripts({});
  ASSERT_EQ(all.size(), 2u);
  all.at(IDD_PLAIN)(notRun);
  all.at(IDD_TEST)(notRun);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "other template"}));
  EXPECT_FALSE(SetDialogScript(IDD_PLAIN, nullptr)) << "the empty set replaced them all";

  EXPECT_TRUE(SetDialogScripts(std::move(all)).empty());
  EXPECT_TRUE(SetDialogScript(IDD_TEST, nullptr)) << "and a set can be put back";
}

// The dialog's map has no entry for ID_HELP, so the click is passed on to the application's map,
// where CHelpApp counts it once.
TEST_F(DialogTest, CommandsTheDialogDoesNotHandleGoToTheApplication) {
  struct CHelpApp : CWinApp {
    int helpCalls = 0;
    void OnHelpCommand() { ++helpCalls; }
    const MessageMap* GetMessageMap() const override {
      static const MessageMapEntry entries[] = {
          {WM_COMMAND, BN_CLICKED, ID_HELP, &CHelpApp::OnHelpCommand},
      };
      static const MessageMap map = MakeMessageMap(CWinApp::GetMessageMap(), entries);
      return &map;
    }
  } helpApp;
  CDialog dialog(IDD_PLAIN);
  SetDialogScript(IDD_PLAIN, [&](CDialog& live) {
    Click(live, ID_HELP);
    live.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(helpApp.helpCalls, 1);
}

}  // namespace
