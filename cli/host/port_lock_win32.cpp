// The port lock on Windows: a named mutex, which every release has. From Windows 2000 on it lives
// in the global namespace, so that the runs of every session take turns; the releases before
// have one namespace and reject the prefix. The holder's record is a small named mapping beside
// it; where the system gives none (a session without the right to make global mappings takes a
// local one), the runs that wait do not learn who holds the lock.
#include <windows.h>

#include <cstring>
#include <string>

#include "cli/host/port_lock.h"
#include "drives/platform_version.h"
#include "net/protocol.h"

namespace {

constexpr DWORD kRecordBytes = 160;  // "PID COMMAND", zero-ended

HANDLE lockMutex = nullptr;  // opened at the first attempt, kept for the run
bool held = false;
char* record = nullptr;  // the shared record, once mapped

std::string ObjectName(const char* what) {
  PlatformVersion version{};
  const bool sessions = QueryPlatformVersion(version) &&
                        version.platformId == VER_PLATFORM_WIN32_NT && version.majorVersion >= 5;
  return std::string(sessions ? "Global\\" : "") + "dunmere-cli-" + std::to_string(kAdapterPort) +
         "-" + what;
}

// The record's view, mapped once for the run; global first, else local.
char* Record() {
  if (record) return record;
  const std::string global = ObjectName("holder");
  for (const std::string& name : {global, global.substr(global.find('\\') + 1)}) {
    const HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              kRecordBytes, name.c_str());
    if (!mapping) continue;
    record = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kRecordBytes));
    if (record) return record;  // the mapping stays open with its view, for the run
    CloseHandle(mapping);
  }
  return nullptr;
}

std::string SystemText(DWORD code) {
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                 text, sizeof text, nullptr);
  std::string line = text;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.pop_back();
  return line + " (error " + std::to_string(code) + ")";
}

}  // namespace

PortLockAttempt TryLockPort(const char* command) {
  if (held) return {PortLockAttempt::kTaken, {}, {}};
  const std::string name = ObjectName("lock");
  if (!lockMutex) lockMutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!lockMutex)
    return {PortLockAttempt::kUnusable, {}, "the mutex " + name + ": " + SystemText(GetLastError())};
  const DWORD waited = WaitForSingleObject(lockMutex, 0);
  char* shared = Record();
  if (waited == WAIT_TIMEOUT) {
    PortLockAttempt attempt{PortLockAttempt::kHeld, {}, {}};
    if (shared) {
      char copy[kRecordBytes + 1];
      std::memcpy(copy, shared, kRecordBytes);
      copy[kRecordBytes] = 0;
      const char* space = std::strchr(copy, ' ');
      if (space && space != copy)
        attempt.holder =
            std::string(space + 1) + " (pid " + std::string(copy, size_t(space - copy)) + ")";
    }
    return attempt;
  }
  // An abandoned mutex is ours as well: its holder ended without giving it back.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
    return {PortLockAttempt::kUnusable, {}, "the mutex " + name + ": " + SystemText(GetLastError())};
  held = true;
  if (shared) {
    const std::string text = std::to_string(GetCurrentProcessId()) + " " + command;
    const size_t length = text.size() < kRecordBytes ? text.size() : kRecordBytes - 1;
    std::memcpy(shared, text.data(), length);
    shared[length] = 0;
  }
  return {PortLockAttempt::kTaken, {}, {}};
}

void UnlockPort() {
  if (!held) return;
  if (record) record[0] = 0;  // no record outlives its holder
  ReleaseMutex(lockMutex);
  held = false;
}
