/*
 * Keeps the dialog scripts and queued idle actions in one observer, which registers itself with
 * the modal-run seam when first used and stays registered until the program ends. The free
 * functions only change its map and its queue. DoModal calls DialogShown for each shown dialog and
 * RunIdleAction whenever its message queue is empty.
 */
#include "tests/support/dialog_scripts.h"

#include <deque>
#include <utility>

namespace {

class ScriptedModalRuns : public ModalRunObserver {
 public:
  ScriptedModalRuns() { SetModalRunObserver(this); }
  ~ScriptedModalRuns() override { SetModalRunObserver(nullptr); }

  void DialogShown(CDialog& dialog) override {
    auto found = scripts.find(dialog.GetTemplateId());
    if (found == scripts.end()) return;
    // A copy: the script may replace itself.
    DialogScript script = found->second;
    script(dialog);
  }

  bool RunIdleAction() override {
    if (idleActions.empty()) return false;
    // The action leaves the queue before it runs, so an action that queues more, clears the queue
    // or opens a nested modal loop finds itself already gone.
    std::function<void()> action = std::move(idleActions.front());
    idleActions.pop_front();
    action();
    return true;
  }

  DialogScripts scripts;
  std::deque<std::function<void()>> idleActions;
};

// Installed when first asked for, and from then on for the rest of the program.
ScriptedModalRuns& Runs() {
  static ScriptedModalRuns runs;
  return runs;
}

}  // namespace

DialogScript SetDialogScript(UINT templateId, DialogScript script) {
  DialogScripts& scripts = Runs().scripts;
  auto found = scripts.find(templateId);
  DialogScript replaced = found == scripts.end() ? DialogScript() : std::move(found->second);
  // An empty script erases the entry instead of being stored, so DialogShown only ever finds
  // scripts that can be called.
  if (script) {
    scripts[templateId] = std::move(script);
  } else if (found != scripts.end()) {
    scripts.erase(found);
  }
  return replaced;
}

DialogScripts SetDialogScripts(DialogScripts scripts) {
  return std::exchange(Runs().scripts, std::move(scripts));
}

void RunWhenIdle(std::function<void()> action) {
  Runs().idleActions.push_back(std::move(action));
}

void ClearIdleActions() {
  Runs().idleActions.clear();
}
