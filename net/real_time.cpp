#include "net/real_time.h"

#ifdef _WIN32
#include <windows.h>

#include "net/tick_clock.h"
#else
#include <chrono>
#include <thread>
#endif

int64_t MonotonicMilliseconds() {
#ifdef _WIN32
  // steady_clock falls back to the wall clock under the win32 thread model.
  static WrappingTickClock clock(GetTickCount());
  return clock.Advance(GetTickCount());
#else
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
#endif
}

void PauseMilliseconds(int milliseconds) {
#ifdef _WIN32
  Sleep(DWORD(milliseconds));
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}
