// The share-name split of a share-list reply, on a datagram of exactly the fuzzer's bytes.

#include <cstring>
#include <string>

#include "net/packets.h"
#include "tests/fuzz/fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list: the text from the first data byte up to the first zero or the datagram's end,
  // framed by separators so that every piece of it reads ":piece:".
  std::string list = ":";
  for (size_t i = kDataOffset; i < size && data[i] != 0; ++i) list += char(data[i]);
  list += ':';
  size_t expectedNames = 0;  // the pieces of 1 to 63 bytes
  for (size_t start = 0, end = list.find(':', 1); end != std::string::npos;
       start = end, end = list.find(':', end + 1)) {
    const size_t length = end - start - 1;
    if (length >= 1 && length <= 63) ++expectedNames;
  }

  size_t names = 0;
  size_t searchFrom = 0;
  const bool read = ReadShareNames(data, int(size), [&](const char* name) {
    ++names;
    const size_t length = std::strlen(name);
    Require(length > 0 && length <= 63, "a share name has 1 to 63 bytes");
    Require(!std::strchr(name, ':'), "a share name holds no separator");
    const size_t at = list.find(':' + std::string(name) + ':', searchFrom);
    Require(at != std::string::npos, "the names are whole pieces of the list, in its order");
    searchFrom = at + length + 1;
  });
  Require(read == (size >= size_t(kDataOffset)),
          "a datagram is read exactly when it reaches the first data byte");
  Require(names == (read ? expectedNames : 0),
          "every piece of 1 to 63 bytes is a name, and only those");
  return 0;
}
