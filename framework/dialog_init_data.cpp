/*
 * Reads a template's dialog-init resource and sends each string entry to its control.
 * ParseDialogInitData walks the raw bytes into entries, checking each header and length against
 * the size. ExecuteDialogInitData finds and locks the resource and sends the entries with
 * SendDlgItemMessageA.
 */
#include "dialog_init_data.h"

namespace {

// The 16-bit numbers under which the resource stores its string additions.
constexpr WORD kListBoxAddString16 = 0x0401;
constexpr WORD kComboBoxAddString16 = 0x0403;

WORD ReadWord(const uint8_t* at) {
  // Little-endian read byte by byte, so alignment does not matter.
  return static_cast<WORD>(at[0] | at[1] << 8);
}
DWORD ReadDword(const uint8_t* at) {
  return static_cast<DWORD>(ReadWord(at)) | static_cast<DWORD>(ReadWord(at + 2)) << 16;
}

}  // namespace

std::vector<DialogInitEntry> ParseDialogInitData(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeaderSize = 2 + 2 + 4;
  std::vector<DialogInitEntry> entries;
  std::size_t at = 0;
  // size - at cannot wrap, because at advances only by amounts already checked against the
  // remaining size.
  while (size - at >= 2) {
    WORD controlId = ReadWord(data + at);
    // A control id of 0 ends the data, and so does a header cut short by the end.
    if (controlId == 0 || size - at < kHeaderSize) break;
    WORD message = ReadWord(data + at + 2);
    DWORD length = ReadDword(data + at + 4);
    at += kHeaderSize;
    if (length > size - at) break;
    const char* text = reinterpret_cast<const char*>(data + at);
    std::size_t textLength = 0;
    while (textLength < length && text[textLength] != '\0') ++textLength;
    at += length;

    UINT translated = message == kComboBoxAddString16  ? CB_ADDSTRING
                      : message == kListBoxAddString16 ? LB_ADDSTRING
                                                       : 0;
    // For example id 1000, message 0x0403, length 9 and "Disabled\0" gives {1000, CB_ADDSTRING,
    // "Disabled"}.
    if (translated) entries.push_back({controlId, translated, std::string(text, textLength)});
  }
  return entries;
}

bool ExecuteDialogInitData(HWND dialog, HINSTANCE module, UINT templateId) {
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(templateId),
                                MAKEINTRESOURCEA(kDialogInitResourceType));
  if (!found) return false;
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return false;
  for (const DialogInitEntry& entry :
       ParseDialogInitData(static_cast<const uint8_t*>(data), ::SizeofResource(module, found))) {
    ::SendDlgItemMessageA(dialog, entry.controlId, entry.message, 0,
                          reinterpret_cast<LPARAM>(entry.data.c_str()));
  }
  return true;
}
