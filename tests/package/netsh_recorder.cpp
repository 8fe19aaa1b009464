// Stands in for netsh.exe in the setup test's Wine prefix: appends its command line, as the
// setup program passed it, to the file that NETSH_RECORD names, and succeeds without changing
// anything. Exit status 1 when the file cannot be written.
#include <windows.h>

#include <cstring>

int main() {
  char record[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("NETSH_RECORD", record, sizeof record);
  if (length == 0 || length >= sizeof record) return 1;
  const HANDLE file = CreateFileA(record, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const char* line = GetCommandLineA();
  DWORD written = 0;
  const bool recorded = WriteFile(file, line, DWORD(std::strlen(line)), &written, nullptr) &&
                        WriteFile(file, "\r\n", 2, &written, nullptr);
  CloseHandle(file);
  return recorded ? 0 : 1;
}
