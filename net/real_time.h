#pragma once
// Real time for the socket link: a monotonic clock for the exchanges' deadlines and a pause that
// blocks the calling thread.

#include <cstdint>

// Milliseconds from an arbitrary start; never goes back, whatever the wall clock does.
int64_t MonotonicMilliseconds();

// Blocks the calling thread for about that many milliseconds.
void PauseMilliseconds(int milliseconds);
