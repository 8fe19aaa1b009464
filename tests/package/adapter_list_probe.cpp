// Prints the rows of the adapter list of a running dunmere.exe, one a line with its columns
// separated by tabs, once the window shows (after its first search). Exit status 1 when no
// window shows within the given seconds.
//
//   adapter_list_probe SECONDS [--close]     --close: then close the window as its user would
//
// The list belongs to another process: its items are read through a buffer allocated in that
// process, since a list view copies item text only into its own address space.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/res/resource.h"

namespace {

constexpr int kColumns = 4;
constexpr int kTextBytes = 256;

HWND FindMainWindow() {
  for (HWND window = ::FindWindowA("#32770", nullptr); window;
       window = ::FindWindowExA(nullptr, window, "#32770", nullptr)) {
    if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_ADAPTER_LIST)) return window;
  }
  return nullptr;
}

// One column of one row, read through `remote` (an LVITEMA followed by its text buffer in the
// list's process).
bool ReadCell(HANDLE process, HWND list, char* remote, int row, int column, char* text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = remote + sizeof item;
  item.cchTextMax = kTextBytes;
  SIZE_T moved = 0;
  if (!::WriteProcessMemory(process, remote, &item, sizeof item, &moved)) return false;
  ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(remote));
  return ::ReadProcessMemory(process, remote + sizeof item, text, kTextBytes, &moved) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const bool close = argc > 2 && std::strcmp(argv[2], "--close") == 0;
  HWND window = nullptr;
  for (int waited = 0; !window && waited < seconds * 10; ++waited) {
    window = FindMainWindow();
    if (!window) ::Sleep(100);
  }
  if (!window) {
    std::fprintf(stderr, "adapter_list_probe: no window within %d s\n", seconds);
    return 1;
  }
  HWND list = ::GetDlgItem(window, IDC_ADAPTER_LIST);
  DWORD processId = 0;
  ::GetWindowThreadProcessId(list, &processId);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, processId);
  char* remote = process ? static_cast<char*>(::VirtualAllocEx(
                               process, nullptr, sizeof(LVITEMA) + kTextBytes, MEM_COMMIT,
                               PAGE_READWRITE))
                         : nullptr;
  if (!remote) {
    std::fprintf(stderr, "adapter_list_probe: cannot reach the list's process\n");
    return 1;
  }
  const int rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      char text[kTextBytes] = "";
      ReadCell(process, list, remote, row, column, text);
      text[kTextBytes - 1] = '\0';
      std::printf("%s%c", text, column + 1 < kColumns ? '\t' : '\n');
    }
  }
  ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  if (close) ::PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}
