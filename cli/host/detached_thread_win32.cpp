/*
 * Runs run(argument) on a thread that is never waited on, passing both through one heap record.
 */
#include <windows.h>

#include "cli/host/name_lookups.h"

namespace {

struct ThreadStart {
  void (*run)(void*);
  void* argument;
};

DWORD WINAPI RunThread(void* argument) {
  const ThreadStart start = *static_cast<ThreadStart*>(argument);
  delete static_cast<ThreadStart*>(argument);
  start.run(start.argument);
  return 0;
}

}  // namespace

bool StartDetachedThread(void (*run)(void*), void* argument) {
  ThreadStart* start = new ThreadStart{run, argument};
  DWORD id;  // Windows 95 wants somewhere to write it
  const HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, &id);
  if (!thread) {
    delete start;
    return false;
  }
  // Closing the handle leaves the thread running; the system frees it when the thread ends.
  CloseHandle(thread);
  return true;
}
