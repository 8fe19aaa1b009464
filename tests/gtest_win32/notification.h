#pragma once
// GoogleTest's Notification, which it builds on std::mutex and std::condition_variable. The
// win32 thread model has neither, so the Windows trees give GoogleTest this one, on a Win32
// event; it is force-included ahead of GoogleTest's own headers.

namespace testing {
namespace internal {

class Notification {
 public:
  Notification();
  ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify();
  void WaitForNotification();

 private:
  void* event_;  // a manual-reset event; windows.h stays out of every test's includes
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1
