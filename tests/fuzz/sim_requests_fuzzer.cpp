// The simulator's request reader, on a datagram of exactly the fuzzer's bytes.

#include "sim/requests.h"
#include "tests/fuzz/fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Decoded decoded = DecodeRequest(data, size);
  if (decoded.status != DecodeStatus::kRequest) {
    Require(!decoded.problem.empty(), "a refused datagram says why");
    return 0;
  }
  Require(size >= size_t(1 + kTagSize), "a request carries a whole client tag");
  const Request& request = decoded.request;
  if (request.kind == RequestKind::kLogin)
    Require(request.user.size() + request.password.size() + 2 <= size - kDataOffset,
            "the login's texts lie inside the datagram");
  return 0;
}
