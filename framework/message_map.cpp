/*
 * Finds and calls message-map handlers. DispatchMessageMap takes a code and an id from WM_COMMAND
 * or WM_NOTIFY. FindMessageEntry searches the class's table, then its bases. The Call visitor
 * invokes the entry's handler shape and turns what it gives into the message's answer.
 */
#include "message_map.h"

const MessageMap* CCmdTarget::GetMessageMap() const {
  // No entries and no base, so every chain ends here.
  static const MessageMap root{nullptr};
  return &root;
}

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
  for (; map; map = map->base) {
    for (std::size_t i = 0; i < map->count; ++i) {
      const MessageMapEntry& entry = map->entries[i];
      // All three keys must match; for other messages code and id are 0, so their entries hold 0
      // there.
      if (entry.message == message && entry.code == code && entry.id == id) return &entry;
    }
  }
  return nullptr;
}

namespace {

// Calls one kind of handler with what it takes of the message; yields the message's answer.
struct Call {
  CCmdTarget* target;
  WPARAM wParam;
  LPARAM lParam;

  LRESULT operator()(MessageHandler::Plain handler) const {
    (target->*handler)();
    return 0;
  }
  LRESULT operator()(MessageHandler::SysCommand handler) const {
    (target->*handler)(static_cast<UINT>(wParam), lParam);
    return 0;
  }
  LRESULT operator()(MessageHandler::ReturnsIcon handler) const {
    // The icon handle is itself the answer WM_QUERYDRAGICON expects.
    return reinterpret_cast<LRESULT>((target->*handler)());
  }
  LRESULT operator()(MessageHandler::Notify handler) const {
    LRESULT answer = 0;
    (target->*handler)(reinterpret_cast<NMHDR*>(lParam), &answer);
    return answer;
  }
};

}  // namespace

bool CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  UINT code = 0;
  UINT id = 0;
  if (message == WM_COMMAND) {
    // For example, a click on IDOK gives wParam = MAKEWPARAM(IDOK, BN_CLICKED), so code is
    // BN_CLICKED and id is IDOK.
    code = HIWORD(wParam);
    id = LOWORD(wParam);
  } else if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // A WM_NOTIFY without a header is left unhandled rather than read.
    if (!header) return false;
    code = header->code;
    id = static_cast<UINT>(header->idFrom);
  }
  const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, code, id);
  if (!entry) return false;
  result = std::visit(Call{this, wParam, lParam}, entry->handler.kind);
  return true;
}
