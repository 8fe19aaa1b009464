/*
 * Checks SearchAdapters, the window's search, on a scripted link. It clears g_link's adapter list
 * and sends the request three times. It then reads up to 32 counted polls, listing each whole
 * search reply with this instance's tag once per address, in arrival order. Failed receives
 * neither count nor pause, but every datagram received counts, kept or not. Malformed or cut
 * replies are dropped, and FindAdapterByAddress and IsDhcpClient are checked on the records the
 * search makes.
 */
#include "net/discovery.h"

#include <string>
#include <vector>

#include "tests/net/window_link_fixture.h"

namespace {

class SearchTest : public WindowLinkTest {
 protected:
  // Two adapters with distinct addresses and distinct identity bytes.
  const Tag adapterA = DeviceTagFor(192, 168, 0, 10);
  const Tag adapterB = DeviceTagFor(192, 168, 0, 20, 0xB0);
};

TEST_F(SearchTest, NothingAnswersSends3TimesAndPolls32Times) {
  SearchAdapters();

  const Bytes request = {1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
  EXPECT_EQ(link.sent, std::vector<Bytes>(3, request));
  // Pauses of 80, 80 and 100 ms follow the three sends, and 31 pauses of 20 ms separate the 32
  // polls.
  std::vector<int> pauses = {80, 80, 100};
  pauses.insert(pauses.end(), 31, 20);
  EXPECT_EQ(link.pauses, pauses);
  EXPECT_EQ(link.polls, 32);
  EXPECT_EQ(link.NowMilliseconds(), 1200);  // 260 ms of sending, 32 polls of 10 ms, 31 pauses
  EXPECT_EQ(g_link.adapterList.count, 0u);
  EXPECT_EQ(g_link.adapterList.head, nullptr);
  EXPECT_EQ(g_link.adapterList.tail, nullptr);
}

TEST_F(SearchTest, FailedReceivesAreNeitherCountedNorFollowedByAPause) {
  link.QueueFailedReceive(5);
  link.QueueDatagram(SearchReply(kOwnTag, adapterA, "alpha"));
  link.QueueFailedReceive(3);

  SearchAdapters();

  // The 8 failed receives add polls but neither pauses nor counted polls, giving 32 plus 8.
  EXPECT_EQ(link.polls, 32 + 8);
  EXPECT_EQ(link.pauses.size(), 3u + 31u);
  EXPECT_EQ(NamesIn(g_link.adapterList), std::vector<std::string>{"alpha"});
}

TEST_F(SearchTest, OnlySearchRepliesWithTheOwnTagAreListedAndEveryDatagramCounts) {
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapterA));          // other opcode
  link.QueueDatagram(SearchReply(kForeignTag, adapterA, "other instance"));  // foreign tag
  // Whole search replies with this run's tag under every other opcode: no adapter either.
  const int otherOpcodes[] = {
      kSearchRequest, kDeviceRequest, kDeviceReply, kAddressRequest, kAddressReply, 0, 0xFF};
  for (const int opcode : otherOpcodes) {
    Bytes other = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 30), "not a reply");
    other[0] = uint8_t(opcode);
    link.QueueDatagram(other);
  }
  link.QueueDatagram(SearchReply(kOwnTag, adapterB, "beta"));

  SearchAdapters();

  EXPECT_EQ(NamesIn(g_link.adapterList), std::vector<std::string>{"beta"});
  // Each of the ten datagrams took a counted poll and the remaining polls were empty, so the total
  // stays at 32.
  EXPECT_EQ(link.polls, 32);
}

// The DHCP flag '1' alone is a DHCP client; any other byte, '0', a zero or '2', is a static
// address, which the window's address panel shows as such.
TEST_F(SearchTest, OnlyTheDhcpFlag1IsADhcpClient) {
  const struct {
    char flag;
    bool dhcpClient;
  } cases[] = {{'1', true}, {'0', false}, {'\0', false}, {'2', false}};
  for (const auto& c : cases) {
    ScriptedLink fresh;
    fresh.QueueDatagram(
        SearchReply(kOwnTag, adapterA, "nas", "255.255.255.0", "192.168.0.1", c.flag));
    SearchAdapters();
    ASSERT_EQ(g_link.adapterList.count, 1u) << int(c.flag);
    EXPECT_EQ(IsDhcpClient(*g_link.adapterList.head), c.dhcpClient) << int(c.flag);
    // Whatever flag byte arrives, the stored flag is either "1" or "0".
    EXPECT_STREQ(g_link.adapterList.head->dhcpFlag, c.dhcpClient ? "1" : "0") << int(c.flag);
  }
}

TEST_F(SearchTest, FirstReplyForAnAddressWinsAndOrderIsFirstArrival) {
  link.QueueDatagram(SearchReply(kOwnTag, adapterB, "beta"));
  link.QueueDatagram(SearchReply(kOwnTag, adapterA, "alpha"));
  link.QueueDatagram(SearchReply(kOwnTag, adapterB, "beta again", "255.0.0.0"));
  // A reply from an address already listed is dropped even when its identity bytes or netmask
  // differ, so beta keeps its first netmask.
  link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 10, 0xC0), "same address"));

  SearchAdapters();

  EXPECT_EQ(NamesIn(g_link.adapterList), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(g_link.adapterList.count, 2u);
  EXPECT_STREQ(g_link.adapterList.head->netmask, "255.255.255.0");
  // The records are linked through owning next pointers, and tail points at the last one.
  EXPECT_EQ(g_link.adapterList.tail, g_link.adapterList.head->next.get());
}

TEST_F(SearchTest, RecordCarriesTheReplyFields) {
  link.QueueDatagram(
      SearchReply(kOwnTag, DeviceTagFor(10, 200, 1, 254), "", "255.255.0.0", "10.200.0.1", '1'));

  SearchAdapters();

  ASSERT_EQ(g_link.adapterList.count, 1u);
  const AdapterRecord& r = *g_link.adapterList.head;
  EXPECT_STREQ(r.name, "");  // N = 0
  EXPECT_STREQ(r.ip, "10.200.1.254");
  EXPECT_STREQ(r.netmask, "255.255.0.0");
  EXPECT_STREQ(r.gateway, "10.200.0.1");
  EXPECT_STREQ(r.dhcpFlag, "1");
  EXPECT_EQ(0, std::memcmp(r.deviceTag, DeviceTagFor(10, 200, 1, 254).bytes, kTagSize));
}

TEST_F(SearchTest, OldListIsFreedBeforeAnythingIsSent) {
  AppendAdapter("old", "192.168.0.99", "255.255.255.0", "", "0", adapterA.bytes);
  uint32_t countAtFirstSend = 99;
  // onSend runs before a send is recorded, so an empty sent marks the first send. The extra 100
  // when head is set would reveal a list that was not yet freed.
  link.onSend = [&] {
    if (link.sent.empty())
      countAtFirstSend = g_link.adapterList.count + (g_link.adapterList.head ? 100 : 0);
  };

  SearchAdapters();

  EXPECT_EQ(countAtFirstSend, 0u);
  EXPECT_EQ(g_link.adapterList.count, 0u);
}

TEST_F(SearchTest, ReplyAfterThe32ndCountedPollStaysQueued) {
  // 32 empty polls reach the limit, so the late reply is never read.
  link.QueueNothing(32);
  link.QueueDatagram(SearchReply(kOwnTag, adapterA, "late"));

  SearchAdapters();

  EXPECT_EQ(g_link.adapterList.count, 0u);
  EXPECT_EQ(link.QueuedSteps(), 1u);
}

TEST_F(SearchTest, MalformedRepliesAreDroppedAndCount) {
  // Five broken replies: a 256-character name, a length field one past the name, a length of
  // 0xFFFFFFFF, and netmask or gateway fields filled with 16 non-NUL bytes.
  Bytes longName = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 30), std::string(256, 'n'));
  Bytes nameRunsPast = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 31), "short");
  WriteLittleEndian32(&nameRunsPast[kTextLengthOffset], 6);
  Bytes hugeCount = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 32), "x");
  WriteLittleEndian32(&hugeCount[kTextLengthOffset], 0xFFFFFFFF);
  Bytes netmaskUnended = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 33), "m");
  std::memset(&netmaskUnended[kNetmaskOffset], '9', 16);
  Bytes gatewayUnended = SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 34), "g");
  std::memset(&gatewayUnended[kGatewayOffset], '9', 16);
  for (const Bytes& reply : {longName, nameRunsPast, hugeCount, netmaskUnended, gatewayUnended})
    link.QueueDatagram(reply);
  link.QueueDatagram(SearchReply(kOwnTag, adapterA, "good"));

  SearchAdapters();

  EXPECT_EQ(NamesIn(g_link.adapterList), std::vector<std::string>{"good"});
  // The six datagrams and the empty polls together make exactly the 32 counted polls.
  EXPECT_EQ(link.polls, 32);
}

// The receive area is not zeroed between polls: a short datagram must not be read with the
// bytes that an earlier, longer one left behind.
TEST_F(SearchTest, ShortDatagramIsNotCompletedByAnEarlierOne) {
  const Bytes alpha = SearchReply(kOwnTag, adapterA, "alpha");
  const Bytes beta = SearchReply(kOwnTag, adapterB, "alpha");  // same length as alpha's
  // Each cut of beta, from empty to one byte short of whole, follows a whole alpha of the same
  // length. Every byte that beta lacks is therefore left over from alpha, and only alpha may be
  // listed.
  for (size_t cut = 0; cut < beta.size(); ++cut) {
    link.QueueDatagram(alpha);
    link.QueueDatagram(Bytes(beta.begin(), beta.begin() + cut));

    SearchAdapters();

    EXPECT_EQ(NamesIn(g_link.adapterList), std::vector<std::string>{"alpha"})
        << "beta cut at " << cut;
  }
}

TEST_F(SearchTest, EndlessFailedReceivesEndAtTheDeadline) {
  // Failed receives 1 ms apart never count, so only the clock ends the search.
  link.WhenScriptRunsOut(PollOutcome::kFailedReceive, 1);

  SearchAdapters();

  EXPECT_GE(link.NowMilliseconds(), 2400);
  EXPECT_LE(link.NowMilliseconds(), 2500);
}

TEST_F(SearchTest, FindAdapterByAddressComparesWholeTexts) {
  EXPECT_EQ(FindAdapterByAddress("192.168.0.10"), nullptr);  // empty list
  AppendAdapter("a", "192.168.0.10", "", "", "0", adapterA.bytes);
  EXPECT_NE(FindAdapterByAddress("192.168.0.10"), nullptr);
  EXPECT_EQ(FindAdapterByAddress("192.168.0.1"), nullptr);
  // Addresses are compared as whole strings, so neither a prefix nor a zero-padded form of the
  // address matches.
  EXPECT_EQ(FindAdapterByAddress("192.168.000.010"), nullptr);
  // AdapterListIsEmpty gives 0 once a record is listed.
  EXPECT_EQ(AdapterListIsEmpty(), 0);
}

}  // namespace
