#include "ui_seam.h"

#include <deque>
#include <utility>

#include "dialog.h"
#include "ui_seam_hooks.h"

namespace {

MessageBoxObserver& InstalledMessageBoxObserver() {
  static MessageBoxObserver observer;
  return observer;
}

DialogScripts& InstalledDialogScripts() {
  static DialogScripts scripts;
  return scripts;
}

std::deque<std::function<void()>>& QueuedIdleActions() {
  static std::deque<std::function<void()>> actions;
  return actions;
}

}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const MessageBoxObserver& observer = InstalledMessageBoxObserver();
  if (observer) return observer(owner, text, caption, type);
  return ::MessageBoxA(owner, text, caption, type);
}

MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer) {
  return std::exchange(InstalledMessageBoxObserver(), std::move(observer));
}

DialogScript SetDialogScript(UINT templateId, DialogScript script) {
  DialogScripts& scripts = InstalledDialogScripts();
  auto found = scripts.find(templateId);
  DialogScript replaced = found == scripts.end() ? DialogScript() : std::move(found->second);
  if (script) {
    scripts[templateId] = std::move(script);
  } else if (found != scripts.end()) {
    scripts.erase(found);
  }
  return replaced;
}

DialogScripts SetDialogScripts(DialogScripts scripts) {
  return std::exchange(InstalledDialogScripts(), std::move(scripts));
}

void RunWhenIdle(std::function<void()> action) {
  QueuedIdleActions().push_back(std::move(action));
}

void ClearIdleActions() {
  QueuedIdleActions().clear();
}

void RunDialogScript(CDialog& dialog) {
  const DialogScripts& scripts = InstalledDialogScripts();
  auto found = scripts.find(dialog.GetTemplateId());
  if (found == scripts.end()) return;
  // A copy: the script may replace itself.
  DialogScript script = found->second;
  script(dialog);
}

bool RunNextIdleAction() {
  std::deque<std::function<void()>>& actions = QueuedIdleActions();
  if (actions.empty()) return false;
  std::function<void()> action = std::move(actions.front());
  actions.pop_front();
  action();
  return true;
}
