// The holders of the port on Windows: GetExtendedUdpTable's owning process of each endpoint at
// the port (from Windows XP Service Pack 2 on), named by the process list of the tool-help
// calls. Both are loaded at run time, never linked: the releases before lack them, and an
// import of a call that a release lacks would stop the program loading there.
#include <windows.h>
#include <iphlpapi.h>
#include <tlhelp32.h>

#include <set>
#include <string>
#include <vector>

#include "cli/host/port_holders.h"
#include "host/system_folders_win32.h"
#include "net/protocol.h"

namespace {

using GetExtendedUdpTableFunction = DWORD(WINAPI*)(void* table, DWORD* size, BOOL sorted,
                                                   ULONG family, UDP_TABLE_CLASS kind,
                                                   ULONG reserved);
using SnapshotFunction = HANDLE(WINAPI*)(DWORD flags, DWORD processId);
using ProcessWalkFunction = BOOL(WINAPI*)(HANDLE snapshot, PROCESSENTRY32* entry);

template <typename Function>
Function Entry(HMODULE library, const char* name) {
  // Through void (*)(): GetProcAddress's generic type is not the function's.
  return library ? reinterpret_cast<Function>(
                       reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                 : nullptr;
}

// The processes other than this one whose UDP endpoints are at the port.
std::set<DWORD> OwnersOfPort() {
  std::set<DWORD> owners;
  // By full path: a bare name is looked for in the current folder first.
  HMODULE library = LoadLibraryA(PathInFolder(SystemFolder(), "iphlpapi.dll").c_str());
  const auto getTable = Entry<GetExtendedUdpTableFunction>(library, "GetExtendedUdpTable");
  std::vector<MIB_UDPROW_OWNER_PID> buffer(16);
  for (int attempt = 0; getTable && attempt < 3; ++attempt) {
    DWORD size = DWORD(buffer.size() * sizeof buffer[0]);
    const DWORD result = getTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
    if (result == ERROR_INSUFFICIENT_BUFFER) {
      buffer.resize(size / sizeof buffer[0] + 2);  // the list can grow between two calls
      continue;
    }
    if (result != NO_ERROR) break;
    const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
      const MIB_UDPROW_OWNER_PID& row = table->table[i];
      // The port in network order in the low 16 bits.
      const unsigned port = ((row.dwLocalPort & 0xFF) << 8) | ((row.dwLocalPort >> 8) & 0xFF);
      if (port == kAdapterPort && row.dwOwningPid != GetCurrentProcessId())
        owners.insert(row.dwOwningPid);
    }
    break;
  }
  if (library) FreeLibrary(library);
  return owners;
}

}  // namespace

std::string OtherPortHolders() {
  const std::set<DWORD> owners = OwnersOfPort();
  if (owners.empty()) return {};
  std::set<DWORD> unnamed = owners;
  std::vector<std::string> names;
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto snapshot = Entry<SnapshotFunction>(kernel, "CreateToolhelp32Snapshot");
  const auto first = Entry<ProcessWalkFunction>(kernel, "Process32First");
  const auto next = Entry<ProcessWalkFunction>(kernel, "Process32Next");
  const HANDLE processes =
      snapshot && first && next ? snapshot(TH32CS_SNAPPROCESS, 0) : INVALID_HANDLE_VALUE;
  if (processes != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = first(processes, &entry); more; more = next(processes, &entry)) {
      if (!unnamed.erase(entry.th32ProcessID)) continue;
      names.push_back(std::string(entry.szExeFile) + " (pid " +
                      std::to_string(entry.th32ProcessID) + ")");
    }
    CloseHandle(processes);
  }
  for (const DWORD pid : unnamed) names.push_back("a program (pid " + std::to_string(pid) + ")");
  return PortHolderList(names);
}
