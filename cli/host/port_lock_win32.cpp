// The port lock on Windows: a named mutex, which every release has. From Windows 2000 on it lives
// in the global namespace, so that the runs of every session take turns; the releases before
// have one namespace and reject the prefix. A mutex cannot name its owner: a run that finds it
// held looks whether the port is free to bind, and a holder that leaves it free is taking no
// turn (session.cpp). The runs that wait hold a second mutex, the queue, as long as it is free:
// a run that takes turn after turn looks at it first; a holder that ended gives it up.
#include <windows.h>

#include <string>

#include "cli/host/port_lock.h"
#include "drives/platform_version.h"
#include "net/protocol.h"
#include "net/socket_layer.h"

namespace {

HANDLE lockMutex = nullptr;  // opened at the first attempt, kept for the run
HANDLE queueMutex = nullptr;
bool held = false;
bool queued = false;

std::string ObjectName(const char* what) {
  PlatformVersion version{};
  const bool sessions = QueryPlatformVersion(version) &&
                        version.platformId == VER_PLATFORM_WIN32_NT && version.majorVersion >= 5;
  return std::string(sessions ? "Global\\" : "") + "dunmere-cli-" + std::to_string(kAdapterPort) +
         "-" + what;
}

std::string SystemText(DWORD code) {
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text, nullptr);
  std::string line = text;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.pop_back();
  return line + " (error " + std::to_string(code) + ")";
}

PortLockAttempt MutexFailed(const std::string& name) {
  const std::string why = "the mutex " + name + ": " + SystemText(GetLastError());
  return {PortLockAttempt::kUnusable, {}, true, why};
}

// Takes the mutex without waiting; one that its holder abandoned is taken as well.
bool TakeNow(HANDLE mutex) {
  const DWORD waited = WaitForSingleObject(mutex, 0);
  return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

HANDLE QueueMutex() {
  if (!queueMutex) queueMutex = CreateMutexA(nullptr, FALSE, ObjectName("queue").c_str());
  return queueMutex;
}

// Whether a socket bound without address reuse could have the port: none holds it then.
bool PortFreeToBind() {
  if (StartSocketLayer() != 0) return false;
  SocketHandle probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(kAdapterPort);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool free = probe != kNoSocket &&
                    bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  CloseSocket(probe);
  EndSocketLayer();
  return free;
}

}  // namespace

PortLockAttempt TryLockPort() {
  if (held) return {PortLockAttempt::kTaken, {}, true, {}};
  const std::string name = ObjectName("lock");
  if (!lockMutex) lockMutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!lockMutex) return MutexFailed(name);
  const DWORD waited = WaitForSingleObject(lockMutex, 0);
  if (waited == WAIT_TIMEOUT) {
    if (!queued && QueueMutex()) queued = TakeNow(queueMutex);
    return {PortLockAttempt::kHeld, {}, !PortFreeToBind(), {}};
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return MutexFailed(name);
  held = true;
  if (queued) ReleaseMutex(queueMutex);
  queued = false;
  return {PortLockAttempt::kTaken, {}, true, {}};
}

void UnlockPort() {
  if (queued) ReleaseMutex(queueMutex);
  queued = false;
  if (held) ReleaseMutex(lockMutex);
  held = false;
}

bool OthersWaitForPort() {
  if (queued || !QueueMutex()) return false;
  if (!TakeNow(queueMutex)) return true;
  ReleaseMutex(queueMutex);
  return false;
}
