// One device command's reply handling through its whole exchange, on a link that delivers the
// fuzzer's datagrams. FUZZ_COMMAND picks the command when the target is built: 0 AdminLogin,
// 1 FetchShareList, 2 EnableDhcp, 3 SetStaticAddress.

#include <cstring>
#include <set>
#include <string>

#include "net/address_text.h"
#include "net/commands.h"
#include "net/discovery.h"
#include "net/exchange_limits.h"
#include "tests/fuzz/fuzz_link.h"
#include "tests/fuzz/fuzz_state.h"

namespace {

struct CommandUnderTest {
  int32_t (*run)();
  Opcode replyOpcode;
  int shortestReply;          // an accepted reply holds every byte the command reads from it
  const char* testedAddress;  // what bytes 17 to 20 of an accepted reply must say, if anything
  int deadlineMs;
};

// A login reads its result byte, a share list its names from the first data byte on (a shorter
// reply is no list at all), an address command the address bytes.
const CommandUnderTest kCommands[] = {
    {AdminLogin, kDeviceReply, kLoginResultOffset + 1, kFuzzAdapterIp, kShortCommandDeadlineMs},
    {FetchShareList, kDeviceReply, kDataOffset, kFuzzAdapterIp, kShortCommandDeadlineMs},
    {EnableDhcp, kAddressReply, kDeviceAddressOffset + 4, nullptr, kAddressCommandDeadlineMs},
    {SetStaticAddress, kAddressReply, kDeviceAddressOffset + 4, kFuzzNewIp,
     kAddressCommandDeadlineMs},
};
const CommandUnderTest& kCommand = kCommands[FUZZ_COMMAND];

std::string AddressIn(const Bytes& datagram) {
  char text[kAddressTextSize];
  FormatAddressText(datagram.data() + kDeviceAddressOffset, text);
  return text;
}

// The exchange returns as soon as it accepts a reply, so the accepted one is the last delivered.
void RequireAcceptable(const Bytes& reply) {
  Require(reply.size() >= size_t(kCommand.shortestReply),
          "an accepted reply is long enough for what the command reads");
  Require(reply[0] == kCommand.replyOpcode, "an accepted reply has the command's opcode");
  Require(std::memcmp(&reply[kClientTagOffset], kFuzzClientTag, kTagSize) == 0,
          "an accepted reply carries our client tag");
  if (kCommand.testedAddress)
    Require(AddressIn(reply) == kCommand.testedAddress, "an accepted reply has the tested address");
}

void RequireShareListSound() {
  const ShareList& list = g_link.shareList;
  std::set<std::string> names;
  uint32_t records = 0;
  for (const ShareRecord* record = list.head.get(); record; record = record->next.get()) {
    ++records;
    const size_t length = strnlen(record->name, sizeof record->name);
    Require(length > 0 && length < sizeof record->name, "a share name fits its field");
    Require(names.insert(record->name).second, "no share name twice");
  }
  Require(records == list.count, "count is the number of shares");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFromKnownState();
  FuzzLink link(data, size);
  const int32_t result = kCommand.run();
  link.ReleaseArea();

  Require(link.sent.size() == 1, "a command sends one request");
  // The loop tests the deadline before each poll: one poll of 10 ms and one pause may follow.
  Require(link.NowMilliseconds() <= kCommand.deadlineMs + 10 + kCommandPollPauseMs,
          "a command ends by its deadline");
  const bool accepted = result != 0;
  if (accepted) RequireAcceptable(link.lastDatagram);

  if (kCommand.run == AdminLogin && accepted) {
    Require(result == int8_t(link.lastDatagram.at(kLoginResultOffset)),
            "the login result is byte 28 as a signed byte");
  } else if (kCommand.run == FetchShareList) {
    RequireShareListSound();
    Require(accepted || ShareListIsEmpty(), "a failed fetch leaves no shares");
  } else if (kCommand.run == EnableDhcp || kCommand.run == SetStaticAddress) {
    const std::string expected =
        !accepted ? kFuzzAdapterIp
                  : (kCommand.run == EnableDhcp ? AddressIn(link.lastDatagram) : kFuzzNewIp);
    Require(g_link.workingAddress == expected, "the working address follows only a success");
    Require(FindAdapterByAddress(expected.c_str()) != nullptr,
            "the addressed adapter is listed at the working address");
  }
  return 0;
}
