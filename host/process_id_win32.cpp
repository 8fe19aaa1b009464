/*
 * The Win32 process id, from GetCurrentProcessId's DWORD.
 */
#include <windows.h>

#include "host/process_id.h"

uint32_t CurrentProcessId() {
  return uint32_t(GetCurrentProcessId());
}
