/*
 * Drives the window's four adapter commands against a scripted link through the shared g_link
 * state. The fixture fills that state with one adapter at the working address, credentials and
 * pending settings. The case table checks the rules every command shares in one loop: one request
 * per command, a counted poll limit with 100 ms pauses between counted polls, and which datagrams
 * count. Later tests check each command's own reply handling: the login's signed result byte, the
 * splitting of the share list, and how the address changes move the adapter record and the working
 * address.
 */
#include "net/commands.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "net/adapter_commands.h"
#include "net/discovery.h"
#include "tests/net/window_link_fixture.h"

namespace {

class CommandTest : public WindowLinkTest {
 protected:
  CommandTest() {
    AppendAdapter("nas", "192.168.0.10", "255.255.255.0", "192.168.0.1", "0", adapter.bytes);
    UseWorkingAddress("192.168.0.10");
    UseCredentials("admin", "");
    UsePendingSettings("10.0.0.2", "255.0.0.0", "10.255.255.254");
  }

  // adapter is the tag that replies carry while the adapter is at its present address; moved is
  // the tag it answers with after the static move to 10.0.0.2.
  const Tag adapter = DeviceTagFor(192, 168, 0, 10);
  const Tag moved = DeviceTagFor(10, 0, 0, 2);
};

// What every command shares: one request, the counted polls, what counts and what does not.
struct CommandCase {
  const char* name;
  int32_t (*run)();
  uint8_t replyOpcode;
  // The number of polls that count toward the command's limit: 11 for the two device commands and
  // 101 for the two address commands.
  int countedPollsAtMost;
  // Builds, for a given client tag, a reply that the command takes as its answer. The address
  // commands' replies carry the address the command waits for.
  Bytes (*acceptedReply)(const uint8_t* tag);
};

const CommandCase kCommands[] = {
    {"AdminLogin", AdminLogin, kDeviceReply, 11,
     [](const uint8_t* tag) {
       return DeviceReply(kDeviceReply, tag, DeviceTagFor(192, 168, 0, 10), {1});
     }},
    {"FetchShareList", FetchShareList, kDeviceReply, 11,
     [](const uint8_t* tag) {
       return DeviceReply(kDeviceReply, tag, DeviceTagFor(192, 168, 0, 10), Text("a"));
     }},
    {"EnableDhcp", EnableDhcp, kAddressReply, 101,
     [](const uint8_t* tag) {
       // Any address other than the old one is taken as the DHCP lease, here 192.168.0.77.
       return DeviceReply(kAddressReply, tag, DeviceTagFor(192, 168, 0, 77));
     }},
    {"SetStaticAddress", SetStaticAddress, kAddressReply, 101,
     [](const uint8_t* tag) { return DeviceReply(kAddressReply, tag, DeviceTagFor(10, 0, 0, 2)); }},
};

TEST_F(CommandTest, EachCommandSendsOneRequestAndStopsAfterItsLimit) {
  for (const CommandCase& command : kCommands) {
    // The commands work on the newest ScriptedLink, so a link made inside the loop counts only its
    // own case's sends and polls.
    ScriptedLink fresh;
    // With nothing queued every poll is empty and the command fails with 0. N counted polls give
    // N-1 pauses of 100 ms, with none after the last.
    EXPECT_EQ(command.run(), 0) << command.name;
    EXPECT_EQ(fresh.sent.size(), 1u) << command.name;
    EXPECT_EQ(fresh.polls, command.countedPollsAtMost) << command.name;
    EXPECT_EQ(fresh.pauses, std::vector<int>(command.countedPollsAtMost - 1, 100)) << command.name;
  }
}

TEST_F(CommandTest, OtherOpcodesAndFailedReceivesAreNotCounted) {
  for (const CommandCase& command : kCommands) {
    ScriptedLink fresh;
    // Three datagrams under other opcodes (kSearchReply, the reply opcode with bit 1 flipped, and
    // 0) and four failed receives cost no counted poll. The accepted reply falls on the last
    // counted poll, after countedPollsAtMost-1 empty ones, so the command succeeds.
    for (uint8_t opcode : {uint8_t(kSearchReply), uint8_t(command.replyOpcode ^ 2), uint8_t(0)})
      fresh.QueueDatagram(DeviceReply(opcode, kOwnTag, adapter, {1}));
    fresh.QueueFailedReceive(4);
    fresh.QueueNothing(command.countedPollsAtMost - 1);
    fresh.QueueDatagram(command.acceptedReply(kOwnTag));

    EXPECT_NE(command.run(), 0) << command.name;
    // Only the empty polls and the accepted reply count toward the limit, so the total is 3 + 4 +
    // the limit.
    EXPECT_EQ(fresh.polls, 3 + 4 + command.countedPollsAtMost) << command.name;
  }
}

TEST_F(CommandTest, WrongTagCountsAsAPoll) {
  for (const CommandCase& command : kCommands) {
    ScriptedLink fresh;
    fresh.QueueNothing(command.countedPollsAtMost - 1);
    fresh.QueueDatagram(command.acceptedReply(kForeignTag));  // would be the last counted poll
    fresh.QueueDatagram(command.acceptedReply(kOwnTag));      // after the limit: never read

    EXPECT_EQ(command.run(), 0) << command.name;
    // The foreign tag used up the last counted poll, so exactly one step, the own-tag reply, is
    // left unread.
    EXPECT_EQ(fresh.QueuedSteps(), 1u) << command.name;
  }
}

TEST_F(CommandTest, NothingIsSentWithoutAnAdapterAtWorkingAddress) {
  UseWorkingAddress("192.168.0.11");
  AppendShare("stale");
  for (const CommandCase& command : kCommands) {
    EXPECT_EQ(command.run(), 0) << command.name;
  }
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(g_link.shareList.count, 0u);
}

TEST_F(CommandTest, RecordNearerTheHeadIsAddressed) {
  // A second record with the same address but other identity bytes is appended after "nas". The
  // request must carry the tag of the record nearer the head.
  AppendAdapter("twin", "192.168.0.10", "255.0.0.0", "10.0.0.1", "0",
                DeviceTagFor(192, 168, 0, 10, 0xE0).bytes);
  FetchShareList();
  ASSERT_EQ(link.sent.size(), 1u);
  // Bytes 11 to 20 of the sent request hold the addressed adapter's tag.
  EXPECT_EQ(Bytes(link.sent[0].begin() + 11, link.sent[0].begin() + 21),
            Bytes(adapter.bytes, adapter.bytes + kTagSize));
}

TEST_F(CommandTest, FloodOfOtherOpcodesEndsAtTheDeadline) {
  // Once the script runs out, every poll brings a search reply 1 ms later. That opcode costs no
  // counted poll, so only the clock ends the login, between 2200 and 2300 ms.
  link.WhenScriptRunsOut(PollOutcome::kDatagram, 1, DeviceReply(kSearchReply, kOwnTag, adapter));
  EXPECT_EQ(AdminLogin(), 0);
  EXPECT_GE(link.NowMilliseconds(), 2200);
  EXPECT_LE(link.NowMilliseconds(), 2300);
}

TEST_F(CommandTest, LoginResultIsTheAdaptersSignedByte) {
  struct Case {
    uint8_t byte28;
    int32_t result;
  };
  // Byte 28 is read as a signed byte, so 0xFF gives -1 and 0x7F gives 127.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{0xFF, -1}, Case{0x7F, 127}}) {
    ScriptedLink fresh;
    fresh.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, {c.byte28}));
    EXPECT_EQ(AdminLogin(), c.result) << int(c.byte28);
  }
}

TEST_F(CommandTest, LoginReplyWithoutByte28OrFromAnotherAddressCounts) {
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter));  // 28 bytes: no result
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(192, 168, 0, 11), {1}));
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, {1}));
  // The first two replies are dropped but counted, so two pauses come before the third is taken.
  EXPECT_EQ(AdminLogin(), 1);
  EXPECT_EQ(link.pauses.size(), 2u);
}

TEST_F(CommandTest, ShareNamesAreSplitDeduplicatedAndBounded) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // 63 characters is the longest name that is kept; a 64-character one is skipped whole.
  const std::string longest(63, 'L');
  // Empty names between colons are dropped, and duplicates are removed with case kept distinct.
  // The text ends at the first NUL.
  const Case cases[] = {
      {"music::video:", {"music", "video"}},
      {":music:music:Music", {"music", "Music"}},
      {"", {}},
      {"a:" + longest + ":" + longest + "X:b", {"a", longest, "b"}},
      // Alone, so that no earlier name can hide a cut of it: skipped, not cut to 63.
      {longest + "X:b", {"b"}},
      {std::string("one\0two", 7), {"one"}},
  };
  for (const Case& c : cases) {
    ScriptedLink fresh;
    fresh.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, Text(c.text)));
    EXPECT_EQ(FetchShareList(), 1) << c.text;
    EXPECT_EQ(NamesIn(g_link.shareList), c.names) << c.text;
    EXPECT_EQ(g_link.shareList.count, c.names.size()) << c.text;
  }
}

// A reply that ends before byte 28 carries the right address but no list: it is dropped and
// counted, and the wait goes on for the proper reply behind it.
TEST_F(CommandTest, ShareListReplyEndingBeforeTheNamesCountsAndTheNextIsRead) {
  // The lengths run from just past the device address to one short of kDataOffset, where the names
  // begin.
  for (size_t length = kDeviceAddressOffset + 4; length < size_t(kDataOffset); ++length) {
    ScriptedLink fresh;
    Bytes cut = DeviceReply(kDeviceReply, kOwnTag, adapter, Text("music"));
    cut.resize(length);
    fresh.QueueDatagram(cut);
    fresh.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, Text("video")));

    EXPECT_EQ(FetchShareList(), 1) << length;
    EXPECT_EQ(NamesIn(g_link.shareList), std::vector<std::string>{"video"}) << length;
    // Two polls and one 100 ms pause: the cut reply counted, then the proper one was taken.
    EXPECT_EQ(fresh.polls, 2) << length;
    EXPECT_EQ(fresh.pauses, std::vector<int>{100}) << length;
  }
}

TEST_F(CommandTest, FailedShareListFetchLeavesTheListEmpty) {
  AppendShare("old");
  // A fetch with no reply returns 0 and clears both the count and the head, so the old share is
  // gone.
  EXPECT_EQ(FetchShareList(), 0);
  EXPECT_EQ(g_link.shareList.count, 0u);
  EXPECT_EQ(g_link.shareList.head, nullptr);
}

TEST_F(CommandTest, EnableDhcpMovesTheRecordAndKeepsNetmaskAndGateway) {
  const Tag leased = DeviceTagFor(192, 168, 0, 77, 0x10);  // identity bytes are not taken over
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, leased));
  EXPECT_EQ(EnableDhcp(), 1);

  const AdapterRecord& record = *g_link.adapterList.head;
  EXPECT_STREQ(record.ip, "192.168.0.77");
  EXPECT_STREQ(record.netmask, "255.255.255.0");
  EXPECT_STREQ(record.gateway, "192.168.0.1");
  EXPECT_STREQ(record.dhcpFlag, "0");
  // The tag keeps the record's own six identity bytes and takes only the four leased octets. The
  // netmask, gateway and "0" flag stay as they were.
  EXPECT_EQ(Bytes(record.deviceTag, record.deviceTag + 10),
            (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 192, 168, 0, 77}));
  EXPECT_STREQ(g_link.workingAddress, "192.168.0.77");
}

TEST_F(CommandTest, StaticAddressIgnoresTheOldAddressAndThenFollowsTheAdapter) {
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, adapter));  // still the old address
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, moved));
  EXPECT_EQ(SetStaticAddress(), 1);
  EXPECT_EQ(link.pauses.size(), 1u);

  const AdapterRecord& record = *g_link.adapterList.head;
  // Unlike DHCP, the static change takes ip, netmask and gateway from the pending settings and the
  // whole tag from the reply.
  EXPECT_STREQ(record.ip, "10.0.0.2");
  EXPECT_STREQ(record.netmask, "255.0.0.0");
  EXPECT_STREQ(record.gateway, "10.255.255.254");
  EXPECT_EQ(Bytes(record.deviceTag, record.deviceTag + 10), Bytes(moved.bytes, moved.bytes + 10));
  EXPECT_STREQ(g_link.workingAddress, "10.0.0.2");

  // The next command carries the new address and accepts only replies that report it.
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, Text("old")));
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, moved, Text("new")));
  EXPECT_EQ(FetchShareList(), 1);
  // Bytes 17 to 20 of the request carry the adapter's address, now the new one.
  EXPECT_EQ(Bytes(link.sent.back().begin() + 17, link.sent.back().begin() + 21),
            (Bytes{10, 0, 0, 2}));
  EXPECT_EQ(NamesIn(g_link.shareList), std::vector<std::string>{"new"});
}

// An address reply cut inside the new address is refused like one that fails its tests (a
// counted poll), never completed by the bytes that an earlier datagram left after its end; the
// whole one after it is taken.
TEST_F(CommandTest, AnAddressReplyTooShortForTheNewAddressIsRefused) {
  // RequestDhcp and RequestStaticAddress are called directly, with a target and settings built
  // here and the scripted link passed as an argument.
  CommandTarget target;
  std::memcpy(target.deviceTag.data(), adapter.bytes, kTagSize);
  target.ip = "192.168.0.10";
  PendingSettings settings;
  CopyText(settings.newIp, "10.0.0.2");
  const Tag leased = DeviceTagFor(192, 168, 0, 77), other = DeviceTagFor(192, 168, 0, 99);
  for (const bool dhcp : {true, false}) {
    // Every cut is tried, up to one byte short of the end of the new address that starts at
    // kDeviceAddressOffset.
    for (int length = 1; length < kDeviceAddressOffset + 4; ++length) {
      ScriptedLink fresh;
      // Another opcode, not counted, leaves the asked-for address in the receive area.
      fresh.QueueDatagram(DeviceReply(kSearchReply, kOwnTag, dhcp ? leased : moved));
      Bytes cut = DeviceReply(kAddressReply, kOwnTag, dhcp ? other : moved);
      cut.resize(size_t(length));
      fresh.QueueDatagram(cut);
      fresh.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, dhcp ? leased : moved));
      if (dhcp)
        EXPECT_EQ(RequestDhcp(fresh, OwnTag(), target), std::optional<std::string>("192.168.0.77"))
            << length;
      else
        EXPECT_TRUE(RequestStaticAddress(fresh, OwnTag(), target, settings)) << length;
      // Three polls: the other opcode, the cut reply and the whole one.
      EXPECT_EQ(fresh.polls, 3) << dhcp << " " << length;
      EXPECT_EQ(fresh.pauses.size(), 1u) << dhcp << " " << length;  // the cut one counted
    }
  }
}

TEST_F(CommandTest, UnconfirmedStaticAddressChangesNothing) {
  // Every 10 ms a reply still at the old address arrives. All 101 polls count and none is
  // accepted, so the record and the working address stay unchanged.
  link.WhenScriptRunsOut(PollOutcome::kDatagram, 10, DeviceReply(kAddressReply, kOwnTag, adapter));
  EXPECT_EQ(SetStaticAddress(), 0);
  EXPECT_EQ(link.polls, 101);
  EXPECT_STREQ(g_link.adapterList.head->ip, "192.168.0.10");
  EXPECT_STREQ(g_link.workingAddress, "192.168.0.10");
}

// After a change two records may share an address: the lookup finds each of them in list order,
// and the commands go on addressing the first.
TEST_F(CommandTest, AfterAMoveOntoAnotherAdaptersAddressTheLookupFindsBothInOrder) {
  const Tag other = DeviceTagFor(192, 168, 0, 77, 0xB0);
  AppendAdapter("other", "192.168.0.77", "255.255.255.0", "192.168.0.1", "1", other.bytes);
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, DeviceTagFor(192, 168, 0, 77)));
  ASSERT_EQ(EnableDhcp(), 1);

  // Given a record as its second argument, FindAdapterByAddress searches on from after that
  // record. "nas" is found first because it heads the list.
  const AdapterRecord* first = FindAdapterByAddress("192.168.0.77");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "nas");
  const AdapterRecord* second = FindAdapterByAddress("192.168.0.77", first);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->name, "other");
  EXPECT_EQ(FindAdapterByAddress("192.168.0.77", second), nullptr);
  EXPECT_EQ(FindAdapterByAddress("192.168.0.10"), nullptr);

  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(192, 168, 0, 77), {1}));
  EXPECT_EQ(AdminLogin(), 1);
  // The login is addressed to the first record found, "nas", whose identity bytes begin with 0xA0.
  EXPECT_EQ(link.sent.back()[kDeviceTagOffset], 0xA0) << "the first record's DeviceTag";
}

}  // namespace
