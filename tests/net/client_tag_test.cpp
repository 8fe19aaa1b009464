/*
 * Checks the client tag that marks this instance's requests. Matching a reply compares only the
 * ten bytes after its first byte. The tag ends with the host's address, and its first six bytes
 * change with the seed. The tag made from the resolved address shows that address as dotted text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/client_tag.h"
#include "net/host_address.h"
#include "tests/support/seam_guard.h"
#include "tests/net/link_fixture.h"

using ClientTagTest = LinkTest;

TEST_F(ClientTagTest, MatchComparesBytes1To10Only) {
  const Bytes reply = SearchReply(kOwnTag, DeviceTagFor(1, 2, 3, 4), "x");
  // Byte 0 of a reply is its opcode, so changing it leaves the match at 1. Each of bytes 1 through
  // kTagSize belongs to the compared tag, so flipping its lowest bit gives 0.
  EXPECT_EQ(MatchClientTag(reply.data(), OwnTag()), 1);

  Bytes otherOpcode = reply;
  otherOpcode[0] = 0x77;
  EXPECT_EQ(MatchClientTag(otherOpcode.data(), OwnTag()), 1);

  for (int i = 1; i <= kTagSize; ++i) {
    Bytes changed = reply;
    changed[i] ^= 0x01;
    EXPECT_EQ(MatchClientTag(changed.data(), OwnTag()), 0) << "byte " << i;
  }
}

TEST(ClientTag, EndsWithTheHostAddressAndDependsOnTheSeed) {
  const uint8_t host[4] = {192, 168, 0, 5};
  uint8_t first[kTagSize], again[kTagSize], other[kTagSize];
  FillClientTag(1000, host, first);
  FillClientTag(1000, host, again);
  FillClientTag(1001, host, other);

  // Bytes 6 to 9 are the host's four octets. The same seed gives the same ten bytes, while seeds
  // 1000 and 1001 differ somewhere in bytes 0 to 5.
  EXPECT_EQ(0, std::memcmp(first + 6, host, 4));
  EXPECT_EQ(0, std::memcmp(first, again, kTagSize));
  EXPECT_NE(0, std::memcmp(first, other, 6));
}

// The endpoint shows its tag's address as text, each octet unsigned.
TEST_F(ClientTagTest, MakeClientTagCarriesTheResolvedAddressThatTheEndpointShowsAsUnsignedText) {
  SeamGuard<HostAddressLookups> host(SetHostAddressLookups,
                                     {[] {
                                        return std::vector<AddressOctets>{{192, 168, 0, 10}};
                                      },
                                      [] { return std::vector<AddressOctets>{}; }});
  const ClientTagBytes tag = MakeClientTag();
  EXPECT_STREQ(ScriptedEndpoint(tag).LocalAddressText(), "192.168.0.10");
  EXPECT_EQ(Bytes(tag.begin() + 6, tag.end()), (Bytes{192, 168, 0, 10}));
}
