/*
 * Converts an adapter's search-reply description into the DeviceTag its requests carry and back to
 * its identity, and copies text into fixed fields, cutting it short when needed.
 */
#include "net/link_values.h"

#include <algorithm>

#include "net/address_text.h"

std::array<uint8_t, kTagSize> DeviceTagOf(const FoundAdapter& adapter) {
  std::array<uint8_t, kTagSize> tag{};
  std::copy(adapter.identity.begin(), adapter.identity.end(), tag.begin());
  ParseAddressText(adapter.ip.c_str(), tag.data() + adapter.identity.size());
  return tag;
}

AdapterIdentity IdentityOf(const uint8_t deviceTag[kTagSize]) {
  AdapterIdentity identity;
  std::copy(deviceTag, deviceTag + identity.size(), identity.begin());
  return identity;
}

void CopyText(char* field, int size, const char* text) {
  int i = 0;
  // The loop stops at size - 1 characters or at the text's zero: size 4 with "abcdef" leaves "abc"
  // and a zero.
  for (; i < size - 1 && text[i] != 0; ++i) field[i] = text[i];
  field[i] = 0;
}
