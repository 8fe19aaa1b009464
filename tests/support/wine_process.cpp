/*
 * Helpers for test programs on Wine: they detect Wine, find the test program's directory and run
 * another program, collecting its combined output and exit code. WineReleaseForProgram sets the
 * release that Wine reports to one program through a per-program registry key and deletes that key
 * when it is destroyed.
 */
#include "tests/support/wine_process.h"

#include <windows.h>

bool RunningUnderWine() {
  // ntdll exports wine_get_version only under Wine.
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

std::string OwnDirectory() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string directory(path, length);
  // The trailing separator is kept; with no separator at all, npos + 1 wraps to 0 and the result
  // is empty.
  return directory.substr(0, directory.find_last_of("\\/") + 1);
}

FinishedProgram RunToEnd(const std::string& program, const std::string& arguments) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  // ~0ul in exitCode marks a run that gave no exit code.
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {"pipe failed", ~0ul};
  // Only the write end is inherited, so the child holds no copy of the read end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  // The program path is quoted so that spaces in it survive as one argument.
  std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The parent closes its write end at once; otherwise ReadFile would never see the pipe's end,
  // even after the child exits.
  CloseHandle(writeEnd);
  FinishedProgram finished{started ? "" : "start failed", ~0ul};
  char chunk[256];
  DWORD count = 0;
  // The output is drained before the wait, so a child that fills the pipe is not blocked while the
  // parent waits for it.
  while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    finished.output.append(chunk, count);
  }
  CloseHandle(readEnd);
  if (started) {
    DWORD exitCode = 0;
    // After a timeout or a failed query, exitCode keeps ~0ul.
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &exitCode)) {
      finished.exitCode = exitCode;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  return finished;
}

std::string RunAndCapture(const std::string& program) {
  return RunToEnd(program, "").output;
}

WineReleaseForProgram::WineReleaseForProgram(const std::string& programFile)
    : key_("Software\\Wine\\AppDefaults\\" + programFile) {}

WineReleaseForProgram::~WineReleaseForProgram() {
  RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
}

bool WineReleaseForProgram::Set(const std::string& release) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG result =
      RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(release.c_str()),
                     static_cast<DWORD>(release.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}
