/*
 * Runs run(argument) on a thread that is never joined, passing both through one heap record.
 */
#include <pthread.h>

#include "cli/host/name_lookups.h"

namespace {

struct ThreadStart {
  void (*run)(void*);
  void* argument;
};

void* RunThread(void* argument) {
  const ThreadStart start = *static_cast<ThreadStart*>(argument);
  // The record is freed before the call, so run owns only argument.
  delete static_cast<ThreadStart*>(argument);
  start.run(start.argument);
  return nullptr;
}

}  // namespace

bool StartDetachedThread(void (*run)(void*), void* argument) {
  ThreadStart* start = new ThreadStart{run, argument};
  pthread_t thread;
  if (pthread_create(&thread, nullptr, RunThread, start) != 0) {
    delete start;
    return false;
  }
  pthread_detach(thread);
  return true;
}
