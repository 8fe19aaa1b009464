/*
 * Checks the request builders byte by byte against hand-written layouts, and the reply readers
 * against replies shaped as an adapter sends them. Each builder runs through Built, which gives it
 * a zeroed area of kPacketAreaSize bytes and keeps only the prefix up to the length it returns, so
 * a wrong returned length shows in the comparison. Command requests share the 24-byte head from
 * CommandHead, and each test appends the length field and the texts after it. The reader tests cut
 * each reply at every shorter length to show that a reader refuses a reply ending before the
 * fields it reads.
 */
#include "net/packets.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/net/replies.h"

namespace {

// The same bytes that CommandHead writes at 1-10, so the builder calls and the expected layouts
// agree.
constexpr uint8_t kClientTag[kTagSize] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
// The same bytes that CommandHead writes at 11-20.
constexpr uint8_t kDeviceTag[kTagSize] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 10, 0, 0, 9};

// The head shared by requests 3 and 5.
Bytes CommandHead(uint8_t opcode, uint8_t subCommand) {
  // clang-format off
  return {
      opcode,                                               // 0: opcode
      0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5,      // 1-10: ClientTag
      0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 10, 0, 0, 9,      // 11-20: DeviceTag
      subCommand,                                           // 21: sub-command
      0, 0,                                                 // 22-23
  };
  // clang-format on
}

// What a builder wrote into a zeroed area, up to the length it returned.
template <typename Build>
Bytes Built(Build build) {
  // Zeroed, so any byte a builder skips inside its length compares as 0, as the zero fields of the
  // expected layouts do.
  uint8_t area[kPacketAreaSize] = {};
  const int length = build(area);
  return Bytes(area, area + length);
}

// Every login here uses the fixed tags, and its expected head is opcode 3 with sub-command 4.
Bytes Login(const char* userName, const char* password) {
  return Built([&](uint8_t* area) {
    return BuildLoginRequest(area, kClientTag, kDeviceTag, userName, password);
  });
}

TEST(Builders, SearchRequestIsOpcodeAndClientTag) {
  // A search is only 11 bytes, the opcode 1 and the ClientTag, with no DeviceTag and none of the
  // command head after them.
  EXPECT_EQ(Built([](uint8_t* area) { return BuildSearchRequest(area, kClientTag); }),
            (Bytes{1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5}));
}

// The length field at 24 counts user name plus password plus 2 for the separator, 5 + 0 + 2 = 7,
// and the request is 24 + 4 + 5 + 2 = 35 bytes.
TEST(Builders, AdminLoginWithEmptyPasswordIs35Bytes) {
  // clang-format off
  const Bytes expected = Concat(CommandHead(3, 4), {
      7, 0, 0, 0,                 // 24-27: U + P + 2
      'a', 'd', 'm', 'i', 'n',    // 28-32: user name
      0x55, 0xAA,                 // 33-34: separator; no password follows
  });
  // clang-format on
  EXPECT_EQ(Login("admin", ""), expected);
}

// 4 + 16 + 2 = 22 goes in the length field, and the 16-character password is neither cut nor
// terminated, so the request ends at byte 49.
TEST(Builders, LoginRequestCarriesUserNameSeparatorAndPassword) {
  // clang-format off
  const Bytes expected = Concat(CommandHead(3, 4), Concat({
      22, 0, 0, 0,                // 24-27: 4 + 16 + 2
      'r', 'o', 'o', 't',         // 28-31
      0x55, 0xAA,                 // 32-33
  }, Text("0123456789abcdef")));  // 34-49: 16 characters, stored whole
  // clang-format on
  EXPECT_EQ(Login("root", "0123456789abcdef"), expected);
}

// The window sends the Windows user name on 98 and ME: 16 characters are carried whole.
TEST(Builders, LoginRequestCarriesA16CharacterUserNameWhole) {
  // clang-format off
  const Bytes expected = Concat(CommandHead(3, 4), Concat(Concat({
      20, 0, 0, 0,                // 24-27: 16 + 2 + 2
  }, Text("ABCDEFGHIJKLMNOP")),   // 28-43: 16 characters, stored whole
  Concat({0x55, 0xAA},            // 44-45
         Text("pw"))));           // 46-47
  // clang-format on
  EXPECT_EQ(Login("ABCDEFGHIJKLMNOP", "pw"), expected);
}

// The share list is sub-command 3 with a zero length field and nothing after it, 24 + 4 = 28
// bytes.
TEST(Builders, ShareListRequestIs28Bytes) {
  EXPECT_EQ(Built([](uint8_t* area) {
              return BuildShareListRequest(area, kClientTag, kDeviceTag);
            }),
            Concat(CommandHead(3, 3), {0, 0, 0, 0}));
}

// DHCP is opcode 5, sub-command 2, then 36 zero bytes, so 24 + 36 = 60.
TEST(Builders, DhcpRequestIs60Bytes) {
  EXPECT_EQ(Built([](uint8_t* area) { return BuildDhcpRequest(area, kClientTag, kDeviceTag); }),
            Concat(CommandHead(5, 2), Bytes(36, 0)));
}

// Netmask and gateway sit in fixed 16-byte fields at 24 and 40, zero-padded, and the new address
// follows its length field at 56 with no terminator, so 60 + 8 = 68.
TEST(Builders, StaticAddressRequestFor10_0_0_2Is68Bytes) {
  Bytes netmask = Text("255.255.255.255");  // 24-39: fills 15 of 16 bytes
  // The 15-character mask leaves a single zero byte at 39.
  netmask.resize(16, 0);
  Bytes gateway = Text("10.0.0.1");  // 40-55: zero-filled to 16 bytes
  gateway.resize(16, 0);
  // clang-format off
  const Bytes expected = Concat(Concat(Concat(CommandHead(5, 1), netmask), gateway), Concat({
      8, 0, 0, 0,                 // 56-59: A
  }, Text("10.0.0.2")));          // 60-67: new address, no terminator
  // clang-format on
  EXPECT_EQ(Built([](uint8_t* area) {
              return BuildStaticAddressRequest(area, kClientTag, kDeviceTag, "10.0.0.2",
                                               "255.255.255.255", "10.0.0.1");
            }),
            expected);
}

// The four bytes at 17-20 come back as dotted text, the netmask and gateway as zero-ended text in
// their 16-byte fields, and the name as N bytes from 60. Bytes 22-23 hold 0x7E so that any read of
// them would show in the fields.
TEST(ReplyReaders, SearchReplyFieldsAsAnAdapterSendsThem) {
  // clang-format off
  const Bytes reply = Concat({
      2,                                                    // 0: opcode
      0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5,      // 1-10: ClientTag, echoed
      0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5,                   // 11-16: identity bytes
      192, 168, 0, 200,                                     // 17-20: the adapter's address
      '1',                                                  // 21: DHCP flag
      0x7E, 0x7E,                                           // 22-23: not read
      '2', '5', '5', '.', '2', '5', '5', '.',               // 24-39: netmask and zeros
      '0', '.', '0', 0, 0, 0, 0, 0,
      '1', '9', '2', '.', '1', '6', '8', '.',               // 40-55: gateway and zeros
      '0', '.', '1', 0, 0, 0, 0, 0,
      3, 0, 0, 0,                                           // 56-59: N
  }, Text("NAS"));                                          // 60-62: name, no terminator
  // clang-format on
  SearchReplyFields fields;
  ASSERT_TRUE(ReadSearchReply(reply.data(), int(reply.size()), fields));
  EXPECT_STREQ(fields.name, "NAS");
  EXPECT_STREQ(fields.ip, "192.168.0.200");
  EXPECT_STREQ(fields.netmask, "255.255.0.0");
  EXPECT_STREQ(fields.gateway, "192.168.0.1");
  EXPECT_STREQ(fields.dhcpFlag, "1");
  // The DeviceTag kept is the ten bytes 11-20 as received, identity bytes and address together.
  EXPECT_EQ(Bytes(fields.deviceTag, fields.deviceTag + kTagSize),
            Bytes(reply.begin() + 11, reply.begin() + 21));
}

// Every reader refuses every cut of a reply shorter than the fields it reads.
TEST(ReplyReaders, RefuseEveryCutShorterThanTheirFields) {
  const uint8_t tag[kTagSize] = {};
  const Bytes search = SearchReply(tag, DeviceTagFor(10, 1, 2, 3), "adapter");
  const Bytes login = DeviceReply(kDeviceReply, tag, DeviceTagFor(10, 1, 2, 3), {1});
  const Bytes address = DeviceReply(kAddressReply, tag, DeviceTagFor(10, 1, 2, 3));

  SearchReplyFields fields;
  // Every length from 0 to one short of the whole reply is refused, so the reader needs all N name
  // bytes that the reply declares.
  for (size_t cut = 0; cut < search.size(); ++cut)
    EXPECT_FALSE(ReadSearchReply(search.data(), int(cut), fields)) << cut;
  ASSERT_TRUE(ReadSearchReply(search.data(), int(search.size()), fields));
  EXPECT_STREQ(fields.name, "adapter");

  int result = 0;
  // The result sits at byte 28, so the 29-byte login reply is refused at every shorter cut.
  for (size_t cut = 0; cut < login.size(); ++cut)
    EXPECT_FALSE(ReadLoginResult(login.data(), int(cut), result)) << cut;
  ASSERT_TRUE(ReadLoginResult(login.data(), int(login.size()), result));
  EXPECT_EQ(result, 1);

  char text[kAddressTextSize];
  // The address reader needs only bytes 17-20, so 21 bytes are enough even though the reply it
  // comes from is 28 bytes.
  for (size_t cut = 0; cut < 21; ++cut)
    EXPECT_FALSE(ReadReplyAddress(address.data(), int(cut), text)) << cut;
  ASSERT_TRUE(ReadReplyAddress(address.data(), 21, text));
  EXPECT_STREQ(text, "10.1.2.3");

  const Bytes shares = DeviceReply(kDeviceReply, tag, DeviceTagFor(10, 1, 2, 3), Text("a"));
  int names = 0;
  // Share names need only the header. Cuts short of kDataOffset fail, exactly kDataOffset succeeds
  // with no names, and the full reply yields the one name "a".
  for (size_t cut = 0; cut < kDataOffset; ++cut)
    EXPECT_FALSE(ReadShareNames(shares.data(), int(cut), [&](const char*) { ++names; })) << cut;
  EXPECT_EQ(names, 0);
  EXPECT_TRUE(ReadShareNames(shares.data(), kDataOffset, [&](const char*) { ++names; }));
  EXPECT_EQ(names, 0);
  EXPECT_TRUE(ReadShareNames(shares.data(), int(shares.size()), [&](const char*) { ++names; }));
  EXPECT_EQ(names, 1);
}

// Byte 28 is read as a signed byte: 0xFF gives -1, not 255, and 0 stays 0.
TEST(ReplyReaders, LoginResultIsASignedByte) {
  const uint8_t tag[kTagSize] = {};
  int result = 0;
  const Bytes refused = DeviceReply(kDeviceReply, tag, DeviceTagFor(1, 1, 1, 1), {0});
  ASSERT_TRUE(ReadLoginResult(refused.data(), int(refused.size()), result));
  EXPECT_EQ(result, 0);
  const Bytes odd = DeviceReply(kDeviceReply, tag, DeviceTagFor(1, 1, 1, 1), {0xFF});
  ASSERT_TRUE(ReadLoginResult(odd.data(), int(odd.size()), result));
  EXPECT_EQ(result, -1);
}

}  // namespace
