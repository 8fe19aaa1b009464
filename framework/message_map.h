#pragma once
// Message maps: a static table per class of {message, notification code, control id, handler},
// read by the dialog procedure. A class's table names its base's table, and lookup falls
// through to it when no entry of the class matches. The first matching entry wins.
//
//   const MessageMap* CMyDialog::GetMessageMap() const {
//     static const MessageMapEntry entries[] = {
//         {WM_PAINT, 0, 0, &CMyDialog::OnPaint},
//         {WM_COMMAND, BN_CLICKED, IDC_GO, &CMyDialog::OnGo},
//         {WM_NOTIFY, NM_CLICK, IDC_LIST, &CMyDialog::OnClickList},
//     };
//     static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
//     return &map;
//   }
//
// The qualified call CDialog::GetMessageMap() is not virtual: it names the base's table. A class
// with no entries of its own does not override GetMessageMap. The handlers may be private.

#include <cstddef>
#include <variant>

#include "win32_headers.h"

class CCmdTarget;

// The kinds of handler an entry can hold; what each gets from the message and answers.
struct MessageHandler {
  using Plain = void (CCmdTarget::*)();                   // commands, WM_PAINT, WM_CLOSE ...
  using SysCommand = void (CCmdTarget::*)(UINT, LPARAM);  // WM_SYSCOMMAND: wParam, lParam
  using ReturnsIcon = HICON (CCmdTarget::*)();            // WM_QUERYDRAGICON: answers the icon
  using Notify = void (CCmdTarget::*)(NMHDR*, LRESULT*);  // WM_NOTIFY: the header, the answer

  // From a member function of the class whose table holds the entry (static_cast to the base
  // compiles only for a class derived from CCmdTarget); a function of any other shape is no
  // handler and does not compile.
  template <class T>
  MessageHandler(void (T::*handler)()) : kind(static_cast<Plain>(handler)) {}
  template <class T>
  MessageHandler(void (T::*handler)(UINT, LPARAM)) : kind(static_cast<SysCommand>(handler)) {}
  template <class T>
  MessageHandler(HICON (T::*handler)()) : kind(static_cast<ReturnsIcon>(handler)) {}
  template <class T>
  MessageHandler(void (T::*handler)(NMHDR*, LRESULT*)) : kind(static_cast<Notify>(handler)) {}

  std::variant<Plain, SysCommand, ReturnsIcon, Notify> kind;
};

struct MessageMapEntry {
  UINT message;
  UINT code;  // WM_COMMAND: notification code; WM_NOTIFY: NMHDR::code; otherwise 0
  UINT id;    // WM_COMMAND and WM_NOTIFY: control (or command) id; otherwise 0
  MessageHandler handler;
};

struct MessageMap {
  const MessageMap* base;
  const MessageMapEntry* entries = nullptr;
  std::size_t count = 0;
};

template <std::size_t N>
constexpr MessageMap MakeMessageMap(const MessageMap* base, const MessageMapEntry (&entries)[N]) {
  return MessageMap{base, entries, N};
}

// The first entry for (message, code, id) in `map` or, failing that, in its bases.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id);

// Anything that handles messages or commands through a message map.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // The root of every chain: no entries.
  virtual const MessageMap* GetMessageMap() const;

  // Looks the message up in this object's map chain and calls the handler. Returns false
  // when no entry matches; `result` then stays untouched.
  bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
