// The simulator's request reader, on a datagram of exactly the fuzzer's bytes.

#include <algorithm>

#include "sim/requests.h"
#include "tests/fuzz/fuzz_state.h"

namespace {

// What a datagram read as each kind of request must carry.
struct KindOnTheWire {
  // The fewest bytes a datagram of this kind must hold: a search ends with its client tag, a
  // command reaches kDataOffset or kTextOffset.
  RequestKind kind;
  uint8_t opcode;
  int subCommand;  // -1: none
  size_t shortest;
};

// The lookup below dereferences its find_if result unchecked, so every kind DecodeRequest can
// return needs a row here.
const KindOnTheWire kKinds[] = {
    {RequestKind::kSearch, kSearchRequest, -1, kClientTagOffset + kTagSize},
    {RequestKind::kLogin, kDeviceRequest, kSubLogin, kDataOffset},
    {RequestKind::kShareList, kDeviceRequest, kSubShareList, kDataOffset},
    {RequestKind::kDhcp, kAddressRequest, kSubDhcp, kTextOffset},
    {RequestKind::kStaticAddress, kAddressRequest, kSubStaticAddress, kTextOffset},
};

// Only these first bytes make a datagram a request at all; any other opcode is someone else's
// traffic.
bool IsRequestOpcode(uint8_t opcode) {
  return opcode == kSearchRequest || opcode == kDeviceRequest || opcode == kAddressRequest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Decoded decoded = DecodeRequest(data, size);
  // The test runs both ways: a short datagram that starts with a request opcode must get some
  // other refusal status, not kNotARequest.
  Require(
      (decoded.status == DecodeStatus::kNotARequest) == (size == 0 || !IsRequestOpcode(data[0])),
      "only an empty datagram or another opcode is not a request");
  if (decoded.status != DecodeStatus::kRequest) {
    Require(!decoded.problem.empty(), "a refused datagram says why");
    return 0;
  }
  const Request& request = decoded.request;
  const KindOnTheWire& wire = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                            [&](const auto& k) { return k.kind == request.kind; });
  // A request of a kind may be longer than its shortest form, never shorter.
  Require(size >= wire.shortest, "a request holds every field of its kind");
  Require(
      data[0] == wire.opcode && (wire.subCommand < 0 || data[kSubCommandOffset] == wire.subCommand),
      "the kind is the one its opcode and sub-command name");
  Require(std::equal(request.clientTag.begin(), request.clientTag.end(), data + kClientTagOffset),
          "the client tag is bytes 1 to 10");
  if (wire.subCommand >= 0)
    Require(std::equal(request.deviceTag.begin(), request.deviceTag.end(), data + kDeviceTagOffset),
            "a command's device tag is bytes 11 to 20");
  // Each text takes its terminating zero inside the bytes after kDataOffset, hence the 2: with 5
  // such bytes, user "ab" and password "c" give 2 + 1 + 2 = 5 and fit.
  if (request.kind == RequestKind::kLogin)
    Require(request.user.size() + request.password.size() + 2 <= size - kDataOffset,
            "the login's texts lie inside the datagram");
  return 0;
}
