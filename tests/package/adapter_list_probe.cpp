// Prints the rows of the adapter list of a running dunmere.exe, one a line with its columns
// separated by tabs, once the window shows (after its first search). Exit status 1 when no
// window shows within the given seconds.
//
//   adapter_list_probe SECONDS [--close]     --close: then close the window as its user would
//
// The list belongs to another process, and a list view copies item text only into its own
// address space. The items are read through a section mapped into both processes: the list
// writes into its view, the probe reads its own. (Reading the other process's memory directly
// would do on Windows, but not where Wine's 32-bit loader runs under emulation: the Wine server
// reads the emulator's memory at the Windows program's addresses, which the emulator has moved.)

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/res/resource.h"

namespace {

constexpr int kColumns = 4;
constexpr int kTextBytes = 256;
constexpr DWORD kViewBytes = sizeof(LVITEMA) + kTextBytes;

// ntdll's NtMapViewOfSection, which maps a view into another process too.
using MapViewOfSection = LONG(NTAPI*)(HANDLE section, HANDLE process, PVOID* base,
                                      ULONG_PTR zeroBits, SIZE_T commit, PLARGE_INTEGER offset,
                                      PSIZE_T size, DWORD inherit, ULONG type, ULONG protect);
constexpr DWORD kViewUnmap = 2;

HWND FindMainWindow() {
  for (HWND window = ::FindWindowA("#32770", nullptr); window;
       window = ::FindWindowExA(nullptr, window, "#32770", nullptr)) {
    if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_ADAPTER_LIST)) return window;
  }
  return nullptr;
}

// The same section seen by the probe (`local`) and by the list's process (`remote`).
struct SharedView {
  char* local = nullptr;
  char* remote = nullptr;
};

bool MapShared(HANDLE process, SharedView& view) {
  // Through void (*)(): GetProcAddress's generic type is not the function's.
  const auto mapViewOfSection = reinterpret_cast<MapViewOfSection>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtMapViewOfSection")));
  HANDLE section =
      ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kViewBytes, nullptr);
  if (!mapViewOfSection || !section) return false;
  view.local = static_cast<char*>(::MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  PVOID remote = nullptr;
  SIZE_T size = 0;
  const LONG status = mapViewOfSection(section, process, &remote, 0, 0, nullptr, &size, kViewUnmap,
                                       0, PAGE_READWRITE);
  view.remote = static_cast<char*>(remote);
  ::CloseHandle(section);
  return view.local && status >= 0 && view.remote;
}

void ReadCell(const SharedView& view, HWND list, int row, int column, char* text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = view.remote + sizeof item;
  item.cchTextMax = kTextBytes;
  std::memcpy(view.local, &item, sizeof item);
  std::memset(view.local + sizeof item, 0, kTextBytes);
  ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(view.remote));
  std::memcpy(text, view.local + sizeof item, kTextBytes);
  text[kTextBytes - 1] = '\0';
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
  HANDLE process =
      ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_QUERY_INFORMATION, FALSE, processId);
  SharedView view;
  if (!process || !MapShared(process, view)) {
    std::fprintf(stderr, "adapter_list_probe: cannot share memory with the list's process\n");
    return 1;
  }
  const int rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      char text[kTextBytes];
      ReadCell(view, list, row, column, text);
      std::printf("%s%c", text, column + 1 < kColumns ? '\t' : '\n');
    }
  }
  ::CloseHandle(process);
  if (close) ::PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}
