// Windows Firewall through its COM interfaces. ole32 and oleaut32 are loaded here, never
// linked: Windows 95 may lack them, and an import of a call that an old release lacks would
// stop the program loading there. They are loaded from the system folder by full path: a bare
// name is looked for in the program's folder first.
#include <windows.h>
#include <netfw.h>

#include <memory>
#include <optional>
#include <vector>

#include "cli/doctor/firewall/firewall.h"
#include "cli/doctor/firewall/windows_firewall.h"
#include "host/system_folders_win32.h"
#include "net/protocol.h"

namespace {

// A missing library gives a null handle, and Entry then yields null pointers for it.
HMODULE LoadSystemLibrary(const char* name) {
  return LoadLibraryA(PathInFolder(SystemFolder(), name).c_str());
}

template <typename Function>
Function Entry(HMODULE library, const char* name) {
  // Through void (*)(): GetProcAddress's generic type is not the function's.
  return library ? reinterpret_cast<Function>(
                       reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                 : nullptr;
}

// The COM calls the examination makes, from the libraries loaded for it.
class Com {
 public:
  Com() : ole32_(LoadSystemLibrary("ole32.dll")), oleaut32_(LoadSystemLibrary("oleaut32.dll")) {
    initialize_ = Entry<decltype(initialize_)>(ole32_, "CoInitialize");
    uninitialize_ = Entry<decltype(uninitialize_)>(ole32_, "CoUninitialize");
    createInstance_ = Entry<decltype(createInstance_)>(ole32_, "CoCreateInstance");
    allocString_ = Entry<decltype(allocString_)>(oleaut32_, "SysAllocString");
    freeString_ = Entry<decltype(freeString_)>(oleaut32_, "SysFreeString");
    variantClear_ = Entry<decltype(variantClear_)>(oleaut32_, "VariantClear");
    // COM counts as started only with all six entry points and a successful CoInitialize; S_FALSE,
    // from a thread already initialized, counts too and is balanced by the destructor's
    // CoUninitialize. Otherwise Create returns null, so no firewall interface is found.
    started_ = initialize_ && uninitialize_ && createInstance_ && allocString_ && freeString_ &&
               variantClear_ && SUCCEEDED(initialize_(nullptr));
  }
  // COM is uninitialized before the libraries holding its code are freed; a library that failed to
  // load is not freed.
  ~Com() {
    if (started_) uninitialize_();
    if (oleaut32_) FreeLibrary(oleaut32_);
    if (ole32_) FreeLibrary(ole32_);
  }
  // Copies are deleted: a copy's destructor would uninitialize COM and free the libraries a second
  // time.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  // The caller owns the reference returned and must Release it, as Held does.
  template <typename Interface, typename Class>
  Interface* Create() const {
    void* created = nullptr;
    if (!started_ || FAILED(createInstance_(__uuidof(Class), nullptr, CLSCTX_INPROC_SERVER,
                                            __uuidof(Interface), &created)))
      return nullptr;
    return static_cast<Interface*>(created);
  }

  // The text of a string the interface handed over, which is freed.
  std::string Take(BSTR text) const {
    std::string taken;
    if (!text) return taken;
    // The first call returns the length in bytes with the terminator: size 1 is an empty string,
    // left empty. For "abc" size is 4, taken holds 3 characters, and the second call writes them
    // plus the terminator onto the string's own end.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
      taken.resize(size - 1);
      WideCharToMultiByte(CP_ACP, 0, text, -1, &taken[0], size, nullptr, nullptr);
    }
    // Freed on every non-null path, so the caller must not use or free the BSTR after Take.
    freeString_(text);
    return taken;
  }

  BSTR Allocate(const std::string& text) const {
    // One wide character per byte plus the terminator; the result is a BSTR the caller frees with
    // Free.
    std::vector<wchar_t> wide(text.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    return allocString_(wide.data());
  }
  void Free(BSTR text) const { freeString_(text); }
  void Clear(VARIANT& value) const { variantClear_(&value); }

 private:
  HMODULE ole32_, oleaut32_;
  HRESULT(WINAPI* initialize_)(LPVOID) = nullptr;
  void(WINAPI* uninitialize_)() = nullptr;
  HRESULT(WINAPI* createInstance_)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;
  BSTR(WINAPI* allocString_)(const OLECHAR*) = nullptr;
  void(WINAPI* freeString_)(BSTR) = nullptr;
  HRESULT(WINAPI* variantClear_)(VARIANTARG*) = nullptr;
  bool started_ = false;
};

// Releases the one reference the holder owns; unique_ptr calls it only for a non-null pointer.
struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using Held = std::unique_ptr<Interface, Releaser>;

// The interface a getter hands over, held; empty where the getter fails.
template <typename Interface, typename Owner, typename Getter>
Held<Interface> Got(Owner* owner, Getter getter) {
  Interface* got = nullptr;
  // got is reset on failure so the Held owns something only when the getter succeeded.
  if (FAILED((owner->*getter)(&got))) got = nullptr;
  return Held<Interface>(got);
}

std::string Failure(const char* what, HRESULT result) {
  const char digits[] = "0123456789ABCDEF";
  std::string hex;
  // Eight hex digits from the top nibble down, leading zeros kept: 0x0000ABCD gives "error
  // 0x0000ABCD".
  for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(unsigned long)result >> shift & 0xF];
  return std::string(what) + " (error 0x" + hex + ")";
}

bool IsTrue(VARIANT_BOOL value) {
  return value != VARIANT_FALSE;
}

// For each profile active on the current network, records whether the firewall is on, blocks all
// inbound traffic and allows inbound by default; the first failing call sets state.failure and
// stops, keeping the profiles read before it.
void ReadCurrentProfiles(INetFwPolicy2* policy, WindowsFirewallState& state) {
  long types = 0;
  HRESULT result = policy->get_CurrentProfileTypes(&types);
  if (FAILED(result)) {
    state.failure = Failure("the current network's profiles", result);
    return;
  }
  const struct {
    NET_FW_PROFILE_TYPE2 type;
    const char* name;
  } kProfiles[] = {{NET_FW_PROFILE2_DOMAIN, "domain"},
                   {NET_FW_PROFILE2_PRIVATE, "private"},
                   {NET_FW_PROFILE2_PUBLIC, "public"}};
  for (const auto& profile : kProfiles) {
    // types is a bit mask, so a host on a private and a public network at once gets both entries.
    if ((types & profile.type) == 0) continue;
    VARIANT_BOOL on = VARIANT_FALSE, blocksAll = VARIANT_FALSE;
    NET_FW_ACTION inbound = NET_FW_ACTION_BLOCK;
    result = policy->get_FirewallEnabled(profile.type, &on);
    if (SUCCEEDED(result)) result = policy->get_BlockAllInboundTraffic(profile.type, &blocksAll);
    if (SUCCEEDED(result)) result = policy->get_DefaultInboundAction(profile.type, &inbound);
    if (FAILED(result)) {
      state.failure = Failure("the state of the current network's profile", result);
      return;
    }
    state.current.push_back({profile.name, profile.type, IsTrue(on), IsTrue(blocksAll),
                             inbound == NET_FW_ACTION_ALLOW});
  }
}

// An inbound rule for programs (not for services); nothing otherwise.
std::optional<WindowsFirewallRule> ReadRule(const Com& com, INetFwRule* source) {
  // Only inbound rules without a service name are kept; a failed getter also rejects the rule.
  // Take frees the service name whether or not it is empty.
  NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_OUT;
  BSTR service = nullptr;
  if (FAILED(source->get_Direction(&direction)) || direction != NET_FW_RULE_DIR_IN ||
      FAILED(source->get_ServiceName(&service)) || !com.Take(service).empty())
    return std::nullopt;
  WindowsFirewallRule rule;
  BSTR name = nullptr, program = nullptr, ports = nullptr;
  VARIANT_BOOL enabled = VARIANT_FALSE;
  NET_FW_ACTION action = NET_FW_ACTION_BLOCK;
  const bool read =
      SUCCEEDED(source->get_Name(&name)) && SUCCEEDED(source->get_ApplicationName(&program)) &&
      SUCCEEDED(source->get_LocalPorts(&ports)) &&
      SUCCEEDED(source->get_Protocol(&rule.protocol)) &&
      SUCCEEDED(source->get_Profiles(&rule.profiles)) && SUCCEEDED(source->get_Enabled(&enabled)) &&
      SUCCEEDED(source->get_Action(&action));
  // The Take calls come before the check of read so every string obtained is freed even when a
  // later getter failed; Take ignores null ones.
  rule.name = com.Take(name);
  rule.program = com.Take(program);
  rule.localPorts = com.Take(ports);
  rule.enabled = IsTrue(enabled);
  rule.allows = action == NET_FW_ACTION_ALLOW;
  if (!read) return std::nullopt;
  return rule;
}

// Any failure to reach the enumerator sets state.failure, while an item that is not a rule, or a
// rule ReadRule rejects, is just skipped.
void ReadRules(const Com& com, INetFwPolicy2* policy, WindowsFirewallState& state) {
  const Held<INetFwRules> rules = Got<INetFwRules>(policy, &INetFwPolicy2::get_Rules);
  const Held<IUnknown> enumerator =
      rules ? Got<IUnknown>(rules.get(), &INetFwRules::get__NewEnum) : nullptr;
  IEnumVARIANT* items = nullptr;
  if (!enumerator || FAILED(enumerator->QueryInterface(__uuidof(IEnumVARIANT),
                                                       reinterpret_cast<void**>(&items)))) {
    state.failure = "the firewall policy's rules";
    return;
  }
  const Held<IEnumVARIANT> heldItems(items);
  VARIANT item;
  item.vt = VT_EMPTY;
  ULONG fetched = 0;
  // Next returns S_FALSE once it fetches fewer than asked, which ends the loop at the end of the
  // collection.
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    INetFwRule* source = nullptr;
    if (item.vt == VT_DISPATCH && item.pdispVal &&
        SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(INetFwRule),
                                                reinterpret_cast<void**>(&source)))) {
      const Held<INetFwRule> heldSource(source);
      if (const std::optional<WindowsFirewallRule> rule = ReadRule(com, source))
        state.inboundRules.push_back(*rule);
    }
    // Each fetched VARIANT holds a reference of its own, released here whatever the item was.
    com.Clear(item);
  }
}

// XP: the current profile, this program's exception and the port's opening, if any.
void ReadManager(const Com& com, INetFwMgr* manager, const std::string& program,
                 WindowsFirewallState& state) {
  const Held<INetFwPolicy> policy = Got<INetFwPolicy>(manager, &INetFwMgr::get_LocalPolicy);
  const Held<INetFwProfile> profile =
      policy ? Got<INetFwProfile>(policy.get(), &INetFwPolicy::get_CurrentProfile) : nullptr;
  NET_FW_PROFILE_TYPE type = NET_FW_PROFILE_STANDARD;
  VARIANT_BOOL on = VARIANT_FALSE, noExceptions = VARIANT_FALSE;
  // Failing to read the profile, its type or either flag sets state.failure before anything is
  // recorded.
  if (!profile || FAILED(manager->get_CurrentProfileType(&type)) ||
      FAILED(profile->get_FirewallEnabled(&on)) ||
      FAILED(profile->get_ExceptionsNotAllowed(&noExceptions))) {
    state.failure = "the firewall manager's current profile";
    return;
  }
  constexpr long kOnlyProfile = 1;  // XP's exceptions hold for the profile they are read from
  // The exceptions-not-allowed flag goes where ReadCurrentProfiles puts blocksAll, and the last
  // flag is always false here.
  state.current.push_back({type == NET_FW_PROFILE_DOMAIN ? "domain" : "standard", kOnlyProfile,
                           IsTrue(on), IsTrue(noExceptions), false});

  const Held<INetFwAuthorizedApplications> programs =
      Got<INetFwAuthorizedApplications>(profile.get(), &INetFwProfile::get_AuthorizedApplications);
  INetFwAuthorizedApplication* exception = nullptr;
  // The exception is looked up by this program's full path; the path is freed after the lookup
  // whether or not it succeeded.
  const BSTR path = com.Allocate(program);
  if (programs && path && SUCCEEDED(programs->Item(path, &exception))) {
    const Held<INetFwAuthorizedApplication> held(exception);
    BSTR name = nullptr;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    WindowsFirewallRule rule;
    rule.program = program;
    // The exception counts as enabled only when its getter succeeded and said true.
    rule.enabled = SUCCEEDED(exception->get_Enabled(&enabled)) && IsTrue(enabled);
    if (SUCCEEDED(exception->get_Name(&name))) rule.name = com.Take(name);
    state.inboundRules.push_back(rule);
  }
  if (path) com.Free(path);

  const Held<INetFwOpenPorts> ports =
      Got<INetFwOpenPorts>(profile.get(), &INetFwProfile::get_GloballyOpenPorts);
  INetFwOpenPort* opening = nullptr;
  // A global opening of UDP kAdapterPort is recorded as a UDP rule for that port with no program.
  if (ports && SUCCEEDED(ports->Item(kAdapterPort, NET_FW_IP_PROTOCOL_UDP, &opening))) {
    const Held<INetFwOpenPort> held(opening);
    BSTR name = nullptr;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    WindowsFirewallRule rule;
    rule.protocol = WindowsFirewallRule::kUdp;
    rule.localPorts = std::to_string(kAdapterPort);
    rule.enabled = SUCCEEDED(opening->get_Enabled(&enabled)) && IsTrue(enabled);
    if (SUCCEEDED(opening->get_Name(&name))) rule.name = com.Take(name);
    state.inboundRules.push_back(rule);
  }
}

// Prefers INetFwPolicy2 and falls back to INetFwMgr only when it cannot be created; with neither,
// state keeps its defaults. Rules are read only when the profiles were read without failure. com
// is declared first, so the Held interfaces are released before its destructor uninitializes COM.
WindowsFirewallState AskWindowsFirewall(const std::string& program) {
  const Com com;
  WindowsFirewallState state;
  if (const Held<INetFwPolicy2> policy{com.Create<INetFwPolicy2, NetFwPolicy2>()}) {
    state.api = WindowsFirewallInterface::kPolicy;
    ReadCurrentProfiles(policy.get(), state);
    if (state.failure.empty()) ReadRules(com, policy.get(), state);
  } else if (const Held<INetFwMgr> manager{com.Create<INetFwMgr, NetFwMgr>()}) {
    state.api = WindowsFirewallInterface::kManager;
    ReadManager(com, manager.get(), program, state);
  }
  return state;
}

std::string ThisProgramPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer's size means the path was cut off, so an empty path is returned
  // then, as on failure.
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

}  // namespace

// ufw and firewalld are Linux tools, never offered on Windows: netsh is the command here.
bool HostHasProgram(const std::string&) {
  return false;
}

// The module's path serves both the XP exception lookup and WindowsFirewallFinding.
FirewallFinding ExamineHostFirewall() {
  const std::string program = ThisProgramPath();
  return WindowsFirewallFinding(AskWindowsFirewall(program), program);
}
