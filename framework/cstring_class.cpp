#include "cstring_class.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

CString& CString::operator=(const char* text) {
  m_text = text ? text : "";
  return *this;
}

BOOL CString::LoadString(UINT id) {
  // With a zero buffer size LoadStringA cannot hand out a pointer as the wide version does,
  // so grow the buffer until the text fits with room to spare.
  std::vector<char> buffer(256);
  for (;;) {
    int length = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer.data(),
                               static_cast<int>(buffer.size()));
    if (length < static_cast<int>(buffer.size()) - 1) {
      m_text.assign(buffer.data(), length);
      return length > 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

void CString::Format(const char* format, ...) {
  // msvcrt's _vsnprintf cannot measure a text before it is written: it returns -1, without a
  // terminating zero, when the buffer is short. The buffer grows until the text fits, up to a
  // size no text of the dialogs comes near; past it (or on a format it refuses) the text is empty.
  constexpr std::size_t kLargest = std::size_t(1) << 20;
  for (std::vector<char> buffer(256); buffer.size() <= kLargest; buffer.resize(buffer.size() * 2)) {
    va_list args;
    va_start(args, format);
    const int length = ::_vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (length >= 0 && std::size_t(length) < buffer.size()) {
      m_text.assign(buffer.data(), std::size_t(length));
      return;
    }
  }
  m_text.clear();
}

int CString::Find(const char* part, int start) const {
  if (!part || start < 0 || start > GetLength()) return -1;
  std::size_t at = m_text.find(part, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}
