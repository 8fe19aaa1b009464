// The share-name split of a share-list reply, on a datagram of exactly the fuzzer's bytes.

#include <cstring>

#include "net/packets.h"
#include "tests/fuzz/fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool read = ReadShareNames(data, int(size), [](const char* name) {
    const size_t length = std::strlen(name);
    Require(length > 0 && length <= 63, "a share name has 1 to 63 bytes");
    Require(!std::strchr(name, ':'), "a share name holds no separator");
  });
  Require(read == (size >= size_t(kDeviceAddressOffset + 4)),
          "only a datagram too short for the address bytes is refused");
  return 0;
}
