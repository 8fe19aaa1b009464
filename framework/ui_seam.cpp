/*
 * Keeps the two test observers in function-local statics. Message boxes go to the installed
 * observer, or to MessageBoxA when it is empty.
 */
#include "ui_seam.h"

#include <utility>

#include "ui_seam_hooks.h"

namespace {

MessageBoxObserver& InstalledMessageBoxObserver() {
  // Made on first use, so installing an observer from another static's constructor still finds it
  // ready.
  static MessageBoxObserver observer;
  return observer;
}

ModalRunObserver*& ModalRunObserverSlot() {
  static ModalRunObserver* observer = nullptr;
  return observer;
}

}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const MessageBoxObserver& observer = InstalledMessageBoxObserver();
  if (observer) return observer(owner, text, caption, type);
  return ::MessageBoxA(owner, text, caption, type);
}

MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer) {
  // The previous observer is handed back so a test can reinstall it.
  return std::exchange(InstalledMessageBoxObserver(), std::move(observer));
}

ModalRunObserver* SetModalRunObserver(ModalRunObserver* observer) {
  return std::exchange(ModalRunObserverSlot(), observer);
}

ModalRunObserver* InstalledModalRunObserver() {
  return ModalRunObserverSlot();
}
