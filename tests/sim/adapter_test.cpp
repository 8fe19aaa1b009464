// The adapter's state machine: which requests it answers, the login window, address changes,
// and the misbehaviour knobs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/adapter.h"
#include "sim/lan.h"
#include "tests/sim/request_builders.h"

namespace {

using simtest::TagAt;

const Tag kClient = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 10, 213, 1, 1};
// Differs from kClient only in its first six bytes, so a login by one client does not count for
// the other.
const Tag kOtherClient = {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 10, 213, 1, 1};
const std::array<uint8_t, 6> kIdentity = {0x02, 0x00, 0x5E, 0x10, 0x00, 0x01};
const Ipv4 kIp = {10, 213, 1, 10};
// The adapter's starting DeviceTag, which commands must carry to be answered.
const Tag kDevice = simtest::DeviceTagOf(kIdentity, kIp);

// The lease values differ from the static ones, so a DHCP change shows in every field that is read
// back.
AdapterSettings Settings(AdapterKnobs knobs = {}) {
  AdapterSettings settings;
  settings.name = "NAS-One";
  settings.ip = kIp;
  settings.netmask = {255, 255, 255, 0};
  settings.gateway = {10, 213, 1, 1};
  settings.identity = kIdentity;
  settings.adminPassword = "secret";
  settings.shares = "music:photos";
  settings.leaseIp = {10, 213, 1, 77};
  settings.leaseNetmask = {255, 255, 0, 0};
  settings.leaseGateway = {10, 213, 0, 1};
  settings.knobs = knobs;
  return settings;
}

// When the bytes do not decode as a request, the test fails, but whatever request the decoder
// returned is still handed back.
Request Decode(const std::vector<uint8_t>& bytes) {
  const Decoded decoded = DecodeRequest(bytes.data(), bytes.size());
  EXPECT_EQ(decoded.status, DecodeStatus::kRequest) << decoded.problem;
  return decoded.request;
}

// The one datagram of a response; fails the test when there are more or none.
Datagram Only(const Response& response) {
  EXPECT_EQ(response.datagrams.size(), 1u) << response.note;
  // When there are no datagrams, an empty one is returned after the size expectation has already
  // failed.
  return response.datagrams.empty() ? Datagram{} : response.datagrams.front().bytes;
}

Ipv4 AddressAt17(const Datagram& reply) {
  return {reply[17], reply[18], reply[19], reply[20]};
}

// Reads up to the first zero byte after offset, so a text field must be zero-ended inside the
// reply.
std::string TextAt(const Datagram& reply, size_t offset) {
  return reinterpret_cast<const char*>(&reply[offset]);
}

Response Login(SimulatedAdapter& adapter, const std::string& password, int64_t now,
               const Tag& client = kClient, const Tag& device = kDevice) {
  // The user is always admin, and only the password, time and tags vary.
  return adapter.Handle(Decode(simtest::LoginRequest(client, device, "admin", password)), now);
}

Response MoveTo(SimulatedAdapter& adapter, const std::string& ip, int64_t now,
                const Tag& client = kClient, const Tag& device = kDevice) {
  return adapter.Handle(
      Decode(simtest::StaticAddressRequest(client, device, ip, "255.255.0.0", "10.213.0.1")), now);
}

TEST(Adapter, AnswersASearchWithItsDescription) {
  SimulatedAdapter adapter(Settings());
  const Datagram reply = Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0));
  // 60 bytes of fixed fields, then the 7-character name with no terminator.
  ASSERT_EQ(reply.size(), 60u + 7u);
  EXPECT_EQ(reply[0], kSearchReply);
  EXPECT_EQ(TagAt(reply, 1), kClient);
  EXPECT_EQ(TagAt(reply, 11), kDevice);
  // '0' reports a static address, and the DHCP test below expects '1' after a lease.
  EXPECT_EQ(reply[21], '0');
  EXPECT_EQ(TextAt(reply, 24), "255.255.255.0");
  EXPECT_EQ(TextAt(reply, 40), "10.213.1.1");
  EXPECT_EQ(std::string(reply.begin() + 60, reply.end()), "NAS-One");
}

TEST(Adapter, IgnoresCommandsForAnotherDeviceTag) {
  SimulatedAdapter adapter(Settings());
  Tag otherIdentity = kDevice;
  // One bit is flipped in the identity part and one in the address part (bytes 17-20 of the
  // reply). Neither tag is answered, and neither leaves a note.
  otherIdentity[0] ^= 1;
  Tag otherAddress = kDevice;
  otherAddress[9] ^= 1;
  for (const Tag& device : {otherIdentity, otherAddress}) {
    const Response response = Login(adapter, "secret", 0, kClient, device);
    EXPECT_TRUE(response.datagrams.empty());
    EXPECT_TRUE(response.note.empty());
  }
}

TEST(Adapter, AcceptsOnlyAdminWithItsPassword) {
  SimulatedAdapter adapter(Settings());
  const struct {
    const char* user;
    const char* password;
    uint8_t result;
  } cases[] = {
      {"admin", "secret", 1}, {"admin", "", 0},      {"admin", "Secret", 0},
      {"Admin", "secret", 0}, {"root", "secret", 0},
  };
  for (const auto& c : cases) {
    const Datagram reply = Only(
        adapter.Handle(Decode(simtest::LoginRequest(kClient, kDevice, c.user, c.password)), 0));
    // 28 header bytes plus the one result byte.
    ASSERT_EQ(reply.size(), 29u);
    EXPECT_EQ(reply[0], kDeviceReply);
    EXPECT_EQ(TagAt(reply, 1), kClient);
    EXPECT_EQ(AddressAt17(reply), kIp);
    EXPECT_EQ(reply[28], c.result) << c.user << "/" << c.password;
  }
}

// The log is read line by line by tests and people; a user name from the wire must not be
// able to end a line or forge one.
TEST(Adapter, LoginNotesShowTheUserNameOnOneLine) {
  SimulatedAdapter adapter(Settings());
  // The user name holds a newline, a carriage return, a backslash, a high byte and a trailing
  // zero. The note shows each as \x and two lowercase hex digits.
  const std::string user = std::string("ad\nsend op=2 t=1\r\\") + char(0xAA) + std::string(1, '\0');
  const std::string note =
      adapter.Handle(Decode(simtest::LoginRequest(kClient, kDevice, user, "x")), 0).note;
  EXPECT_EQ(note, "NAS-One: login refused for 'ad\\x0asend op=2 t=1\\x0d\\x5c\\xaa\\x00'");
}

TEST(Adapter, AnswersTheShareListWithItsNames) {
  SimulatedAdapter adapter(Settings());
  const Datagram reply =
      Only(adapter.Handle(Decode(simtest::ShareListRequest(kClient, kDevice)), 0));
  EXPECT_EQ(reply[0], kDeviceReply);
  EXPECT_EQ(AddressAt17(reply), kIp);
  // The share text goes out from byte 28 exactly as the settings hold it.
  EXPECT_EQ(std::string(reply.begin() + 28, reply.end()), "music:photos");
}

TEST(Adapter, StaticAddressAfterLoginMovesItsTag) {
  SimulatedAdapter adapter(Settings());
  // The address command below needs this login by the same client.
  ASSERT_EQ(Only(Login(adapter, "secret", 1000))[28], 1);

  const Datagram reply = Only(MoveTo(adapter, "10.213.2.20", 2000));
  EXPECT_EQ(reply[0], kAddressReply);
  EXPECT_EQ(TagAt(reply, 1), kClient);
  // The address reply already carries the new address at 17-20.
  EXPECT_EQ(AddressAt17(reply), (Ipv4{10, 213, 2, 20}));

  const Tag moved = simtest::DeviceTagOf(kIdentity, {10, 213, 2, 20});
  EXPECT_EQ(adapter.DeviceTag(), moved);
  // A search from a client that never logged in sees the new tag and the netmask and gateway that
  // MoveTo sent.
  const Datagram search = Only(adapter.Handle(Decode(simtest::SearchRequest(kOtherClient)), 3000));
  EXPECT_EQ(TagAt(search, 11), moved);
  EXPECT_EQ(search[21], '0');
  EXPECT_EQ(TextAt(search, 24), "255.255.0.0");
  EXPECT_EQ(TextAt(search, 40), "10.213.0.1");

  // Commands reach it at the new tag only.
  EXPECT_TRUE(
      adapter.Handle(Decode(simtest::ShareListRequest(kClient, kDevice)), 4000).datagrams.empty());
  // The same command at the moved tag is answered, and the reply reports the new address.
  EXPECT_EQ(
      AddressAt17(Only(adapter.Handle(Decode(simtest::ShareListRequest(kClient, moved)), 4000))),
      (Ipv4{10, 213, 2, 20}));
}

// As the CLI refuses them; unanswered, and the adapter stays where it was.
TEST(Adapter, RefusesAStaticAddressThatNoHostCanHave) {
  const struct {
    const char *ip, *netmask, *gateway, *problem;
  } cases[] = {
      {"224.0.0.1", "255.255.255.0", "224.0.0.2",
       "address 224.0.0.1 is no host address: it lies in 224.0.0.0/4 (multicast)"},
      {"0.0.0.0", "255.0.0.0", "0.0.0.1", "address 0.0.0.0 is no host address: it lies in 0.0.0.0/8"},
      {"127.0.0.5", "255.0.0.0", "127.0.0.1",
       "address 127.0.0.5 is no host address: it lies in 127.0.0.0/8 (loopback)"},
      {"240.1.2.3", "255.255.255.0", "240.1.2.1",
       "address 240.1.2.3 is no host address: it lies in 240.0.0.0/4 (reserved)"},
      {"255.255.255.255", "255.255.255.0", "10.0.0.1",
       "address 255.255.255.255 is no host address: it lies in 240.0.0.0/4 (reserved)"},
      {"10.213.2.20", "255.255.255.0", "239.255.255.250",
       "gateway 239.255.255.250 is no host address: it lies in 224.0.0.0/4 (multicast)"},
      {"10.213.2.0", "255.255.255.0", "10.213.2.1",
       "address 10.213.2.0 is the network address of its subnet, no host's"},
      {"10.213.2.255", "255.255.255.0", "10.213.2.1",
       "address 10.213.2.255 is the broadcast address of its subnet, no host's"},
      {"10.213.2.20", "255.255.255.0", "10.213.2.255",
       "gateway 10.213.2.255 is the broadcast address of its subnet, no host's"},
      {"10.213.2.20", "255.255.255.0", "10.213.3.1",
       "gateway 10.213.3.1 is outside the subnet of address 10.213.2.20"},
      {"10.213.2.20", "0.0.0.0", "10.213.2.1", "netmask 0.0.0.0 is no subnet's netmask"},
      {"10.213.2.20", "255.0.255.0", "10.213.2.1", "netmask 255.0.255.0 is no subnet's netmask"},
  };
  // A fresh adapter for each case, so one refusal cannot affect the next. The note is the
  // adapter's name, "static address refused, ", then the problem.
  for (const auto& c : cases) {
    SimulatedAdapter adapter(Settings());
    Login(adapter, "secret", 0);
    const Response response = adapter.Handle(
        Decode(simtest::StaticAddressRequest(kClient, kDevice, c.ip, c.netmask, c.gateway)), 10);
    EXPECT_TRUE(response.datagrams.empty()) << c.ip;
    EXPECT_EQ(response.note, std::string("NAS-One: static address refused, ") + c.problem);
    EXPECT_EQ(adapter.DeviceTag(), kDevice) << c.ip;
  }
  // The edges of a /31 and a /32 are their hosts.
  for (const char* netmask : {"255.255.255.254", "255.255.255.255"}) {
    SimulatedAdapter adapter(Settings());
    Login(adapter, "secret", 0);
    EXPECT_EQ(Only(adapter.Handle(Decode(simtest::StaticAddressRequest(
                                      kClient, kDevice, "10.213.2.20", netmask, "10.213.2.20")),
                                  10))[0],
              kAddressReply)
        << netmask;
  }
}

TEST(Adapter, DhcpTakesTheLeaseAndReportsItselfAsDhcpClient) {
  SimulatedAdapter adapter(Settings());
  Only(Login(adapter, "secret", 0));
  // The DHCP reply reports leaseIp, not the requested static values.
  const Datagram reply = Only(adapter.Handle(Decode(simtest::DhcpRequest(kClient, kDevice)), 10));
  EXPECT_EQ(reply[0], kAddressReply);
  EXPECT_EQ(AddressAt17(reply), (Ipv4{10, 213, 1, 77}));
  const Datagram search = Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 20));
  EXPECT_EQ(search[21], '1');
  EXPECT_EQ(TextAt(search, 24), "255.255.0.0");
  EXPECT_EQ(TextAt(search, 40), "10.213.0.1");

  // A static address afterwards makes it static again.
  const Tag leased = simtest::DeviceTagOf(kIdentity, {10, 213, 1, 77});
  // After the lease, commands must carry the leased tag.
  Only(MoveTo(adapter, "10.213.1.10", 30, kClient, leased));
  EXPECT_EQ(Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 40))[21], '0');
}

TEST(Adapter, AddressCommandsNeedALoginFromTheSameClientWithinAMinute) {
  const struct {
    const char* what;
    bool loginFirst;
    Tag loginClient;
    int64_t commandAt;  // the login is at 1000
    bool answered;
  } cases[] = {
      {"no login", false, kClient, 1000, false},
      {"login just now", true, kClient, 1000, true},
      {"login a minute ago", true, kClient, 1000 + kLoginLifetimeMs, true},
      {"login over a minute ago", true, kClient, 1000 + kLoginLifetimeMs + 1, false},
      {"login by another client", true, kOtherClient, 1000, false},
  };
  for (const auto& c : cases) {
    SimulatedAdapter adapter(Settings());
    if (c.loginFirst) {
      ASSERT_EQ(Only(Login(adapter, "secret", 1000, c.loginClient))[28], 1);
    }
    const Response response = MoveTo(adapter, "10.213.2.20", c.commandAt);
    EXPECT_EQ(!response.datagrams.empty(), c.answered) << c.what;
    // The tag moves exactly when the command is answered.
    EXPECT_EQ(adapter.DeviceTag() != kDevice, c.answered) << c.what;
    if (!c.answered) {
      EXPECT_NE(response.note.find("refused"), std::string::npos) << c.what;
    }
  }
}

// Clients with ever new tags: the adapter keeps the latest logins and forgets expired ones. The
// old-address knob answers the address commands of logged-in clients without moving the adapter.
TEST(Adapter, KeepsTheLatestLoginsOfManyClients) {
  AdapterKnobs knobs;
  // With reportOldAddress the tag never moves, so every MoveTo below still goes to kDevice.
  knobs.reportOldAddress = true;
  SimulatedAdapter adapter(Settings(knobs));
  constexpr size_t kBeyond = 10;
  const auto client = [](size_t number) {
    Tag tag = kClient;
    // The number spreads over the first two bytes, which gives distinct tags for up to 65536
    // clients.
    tag[0] = uint8_t(number);
    tag[1] = uint8_t(number >> 8);
    return tag;
  };
  for (size_t i = 0; i < kMaxLogins + kBeyond; ++i)
    ASSERT_EQ(Only(Login(adapter, "secret", 1000, client(i)))[28], 1);
  // Only kMaxLogins logins are kept, and the first kBeyond gave way in order of arrival.
  EXPECT_EQ(adapter.Logins().Size(), kMaxLogins);

  const struct {
    const char* what;
    size_t client;
    int64_t at;
    bool answered;
  } cases[] = {
      {"the first, given way", 0, 1000, false},
      {"the last given way", kBeyond - 1, 1000, false},
      {"the oldest kept", kBeyond, 1000, true},
      {"the newest, a minute on", kMaxLogins + kBeyond - 1, 1000 + kLoginLifetimeMs, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MoveTo(adapter, "10.213.2.20", c.at, client(c.client)).datagrams.empty(), !c.answered)
        << c.what;

  ASSERT_EQ(adapter.Logins().Size(), kMaxLogins);
  // One millisecond past every login's lifetime; even a search drops the expired logins.
  adapter.Handle(Decode(simtest::SearchRequest(kClient)), 1001 + kLoginLifetimeMs);
  EXPECT_EQ(adapter.Logins().Size(), 0u) << "any request drops the expired logins";
  // client(kMaxLogins) was among those kept before the drop, and now its command is refused.
  EXPECT_TRUE(MoveTo(adapter, "10.213.2.20", 1001 + kLoginLifetimeMs, client(kMaxLogins))
                  .datagrams.empty());
}

TEST(Adapter, ARefusedLoginEndsTheEarlierOne) {
  SimulatedAdapter adapter(Settings());
  Only(Login(adapter, "secret", 0));
  // A wrong password from the same client ends its earlier login, so the move at 20 is refused.
  EXPECT_EQ(Only(Login(adapter, "wrong", 10))[28], 0);
  EXPECT_TRUE(MoveTo(adapter, "10.213.2.20", 20).datagrams.empty());
  EXPECT_EQ(adapter.DeviceTag(), kDevice);
}

TEST(Adapter, KnobsThatShapeEveryReply) {
  AdapterKnobs wrongTag;
  wrongTag.wrongClientTag = true;
  AdapterKnobs truncated;
  // truncateTo cuts only replies longer than 30 bytes, so the 29-byte login reply stays whole.
  truncated.truncateTo = 30;
  AdapterKnobs overlong;
  overlong.overlongBy = 5000;
  AdapterKnobs delayed;
  delayed.searchDelayMs = 250;

  {
    SimulatedAdapter adapter(Settings(wrongTag));
    const Datagram reply = Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0));
    // The echoed ClientTag is altered, while the DeviceTag stays right.
    EXPECT_NE(TagAt(reply, 1), kClient);
    EXPECT_EQ(TagAt(reply, 11), kDevice);
  }
  {
    SimulatedAdapter adapter(Settings(truncated));
    EXPECT_EQ(Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0)).size(), 30u);
    EXPECT_EQ(Only(Login(adapter, "secret", 0)).size(), 29u) << "shorter replies stay whole";
  }
  {
    SimulatedAdapter adapter(Settings(overlong));
    const Datagram reply = Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0));
    ASSERT_EQ(reply.size(), 67u + 5000u);
    EXPECT_EQ(std::string(reply.begin() + 60, reply.begin() + 67), "NAS-One");
    // overlongBy appends that many zero bytes after the name.
    EXPECT_EQ(std::count(reply.begin() + 67, reply.end(), 0), 5000);
  }
  {
    SimulatedAdapter adapter(Settings(delayed));
    const Response response = adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0);
    ASSERT_EQ(response.datagrams.size(), 1u);
    // The delay applies to the search reply, and the login below goes out at once.
    EXPECT_EQ(response.datagrams[0].delayMs, 250);
    EXPECT_EQ(Login(adapter, "secret", 0).datagrams[0].delayMs, 0)
        << "the search delay is for searches";
  }
}

TEST(Adapter, SearchAnswersRunOut) {
  AdapterKnobs knobs;
  // After two answered searches, further searches go unanswered while commands still are answered.
  knobs.searchAnswers = 2;
  SimulatedAdapter adapter(Settings(knobs));
  for (int i = 0; i < 2; ++i) Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), i));
  const Response third = adapter.Handle(Decode(simtest::SearchRequest(kClient)), 3);
  EXPECT_TRUE(third.datagrams.empty());
  EXPECT_EQ(Only(Login(adapter, "secret", 4))[28], 1) << "commands are still answered";
}

TEST(Adapter, SilentAdapterAnswersSearchesOnly) {
  AdapterKnobs knobs;
  // Searches are still answered, while login and share-list commands get nothing.
  knobs.silentToCommands = true;
  SimulatedAdapter adapter(Settings(knobs));
  Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0));
  EXPECT_TRUE(Login(adapter, "secret", 0).datagrams.empty());
  EXPECT_TRUE(
      adapter.Handle(Decode(simtest::ShareListRequest(kClient, kDevice)), 0).datagrams.empty());
}

TEST(Adapter, OldAddressKnobKeepsTheAdapterWhereItWas) {
  AdapterKnobs knobs;
  knobs.reportOldAddress = true;
  SimulatedAdapter adapter(Settings(knobs));
  Only(Login(adapter, "secret", 0));
  const Datagram reply = Only(MoveTo(adapter, "10.213.2.20", 10));
  EXPECT_EQ(reply[0], kAddressReply);
  // The reply reports kIp, the address from before the request, and the tag stays where it was.
  EXPECT_EQ(AddressAt17(reply), kIp);
  EXPECT_EQ(adapter.DeviceTag(), kDevice);
}

// A restart after each address change: the address reply goes out, then nothing is answered
// until the silence ends, searches and commands alike; a change that is ignored restarts nothing.
TEST(Adapter, RestartSilenceFollowsEachAddressChange) {
  AdapterKnobs knobs;
  knobs.restartSilenceMs = 3000;
  SimulatedAdapter adapter(Settings(knobs));
  Only(Login(adapter, "secret", 0));
  EXPECT_EQ(Only(MoveTo(adapter, "10.213.2.20", 1000))[0], kAddressReply);
  const Tag moved = simtest::DeviceTagOf(kIdentity, {10, 213, 2, 20});

  // The silence runs for 3000 ms from the change at 1000: at 3999 nothing is answered, and from
  // 4000 answers come from the moved tag.
  const Response searched = adapter.Handle(Decode(simtest::SearchRequest(kClient)), 3999);
  EXPECT_TRUE(searched.datagrams.empty());
  EXPECT_EQ(searched.note, "NAS-One: restarting after its address change, request not answered");
  EXPECT_TRUE(Login(adapter, "secret", 3999, kClient, moved).datagrams.empty());
  EXPECT_EQ(TagAt(Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 4000)), 11), moved);

  // Back to DHCP: silent again for as long.
  Only(adapter.Handle(Decode(simtest::DhcpRequest(kClient, moved)), 5000));
  // The DHCP change at 5000 starts another 3000 ms silence, which lasts through 7999.
  EXPECT_TRUE(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 7999).datagrams.empty());
  Only(adapter.Handle(Decode(simtest::SearchRequest(kClient)), 8000));

  knobs.reportOldAddress = true;
  SimulatedAdapter ignoring(Settings(knobs));
  Only(Login(ignoring, "secret", 0));
  Only(MoveTo(ignoring, "10.213.2.20", 10));
  // With reportOldAddress nothing moves, so no silence follows and the search at 20 is answered.
  Only(ignoring.Handle(Decode(simtest::SearchRequest(kClient)), 20));
}

TEST(Adapter, LoginResultAndLoginRequirementKnobs) {
  AdapterKnobs knobs;
  knobs.loginResult = 0xFF;
  knobs.loginRequired = false;
  SimulatedAdapter adapter(Settings(knobs));
  // With loginRequired off, a MoveTo with no login is answered.
  EXPECT_EQ(Only(MoveTo(adapter, "10.213.2.20", 0))[0], kAddressReply) << "no login needed";
  const Tag moved = simtest::DeviceTagOf(kIdentity, {10, 213, 2, 20});
  // loginResult replaces only the success byte, so a wrong password still gets 0.
  EXPECT_EQ(Only(Login(adapter, "secret", 0, kClient, moved))[28], 0xFF);
  EXPECT_EQ(Only(Login(adapter, "wrong", 0, kClient, moved))[28], 0) << "a refusal stays 0";
}

TEST(Adapter, ForeignOpcodesComeBeforeTheReply) {
  AdapterKnobs knobs;
  knobs.foreignFirstOpcode = 2;
  knobs.floodMs = 10;
  knobs.floodOpcode = 9;
  knobs.commandDelayMs = 100;
  SimulatedAdapter adapter(Settings(knobs));
  const Response response = Login(adapter, "secret", 0);
  // floodMs / kFloodIntervalMs flood datagrams, rounded down, each delayed by commandDelayMs plus
  // its index times the interval.
  const size_t floodCount = 10 / kFloodIntervalMs;
  ASSERT_EQ(response.datagrams.size(), floodCount + 2);
  for (size_t i = 0; i < floodCount; ++i) {
    EXPECT_EQ(response.datagrams[i].bytes[0], 9);
    EXPECT_EQ(response.datagrams[i].delayMs, 100 + int(i) * kFloodIntervalMs);
  }
  const Outgoing& foreign = response.datagrams[floodCount];
  const Outgoing& reply = response.datagrams[floodCount + 1];
  EXPECT_EQ(foreign.bytes[0], 2);
  EXPECT_EQ(reply.bytes[0], kDeviceReply);
  EXPECT_EQ(reply.bytes[28], 1);
  // The foreign datagram and the reply both come after the flood, at commandDelayMs + floodMs =
  // 100 + 10 = 110.
  EXPECT_EQ(foreign.delayMs, 110);
  EXPECT_EQ(reply.delayMs, 110);

  // Searches get the foreign datagram but no flood.
  const Response search = adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0);
  // A search gets no flood, only the foreign datagram and then the reply.
  ASSERT_EQ(search.datagrams.size(), 2u);
  EXPECT_EQ(search.datagrams[0].bytes[0], 2);
  EXPECT_EQ(search.datagrams[1].bytes[0], kSearchReply);
}

TEST(Adapter, SearchFloodComesBeforeEachSearchReplyOnly) {
  AdapterKnobs knobs;
  knobs.searchFloodMs = 6;
  knobs.floodOpcode = 9;
  SimulatedAdapter adapter(Settings(knobs));
  const Response search = adapter.Handle(Decode(simtest::SearchRequest(kClient)), 0);
  const size_t floodCount = 6 / kFloodIntervalMs;
  // searchFloodMs / kFloodIntervalMs flood datagrams starting at 0, then the reply at 6.
  ASSERT_EQ(search.datagrams.size(), floodCount + 1);
  for (size_t i = 0; i < floodCount; ++i) {
    EXPECT_EQ(search.datagrams[i].bytes[0], 9);
    EXPECT_EQ(search.datagrams[i].delayMs, int(i) * kFloodIntervalMs);
  }
  EXPECT_EQ(search.datagrams[floodCount].bytes[0], kSearchReply);
  EXPECT_EQ(search.datagrams[floodCount].delayMs, 6);
  // The search flood is not sent before a command reply.
  EXPECT_EQ(Login(adapter, "secret", 0).datagrams.size(), 1u) << "commands get no search flood";
}

TEST(Lan, EveryAdapterAnswersASearchButOnlyTheAddressedOneACommand) {
  AdapterSettings second = Settings();
  second.name = "NAS-Two";
  second.ip = {10, 213, 2, 10};
  // Answers come in the order the adapters were given.
  Lan lan({Settings(), second});
  const auto search = simtest::SearchRequest(kClient);
  const LanResponse searched = lan.Receive(search.data(), search.size(), 0);
  ASSERT_EQ(searched.datagrams.size(), 2u);
  EXPECT_EQ(searched.datagrams[0].adapter, "NAS-One");
  EXPECT_EQ(searched.datagrams[1].adapter, "NAS-Two");

  // Both adapters share kIdentity, so the address part of the tag alone selects NAS-Two.
  const auto shares =
      simtest::ShareListRequest(kClient, simtest::DeviceTagOf(kIdentity, {10, 213, 2, 10}));
  const LanResponse listed = lan.Receive(shares.data(), shares.size(), 0);
  ASSERT_EQ(listed.datagrams.size(), 1u);
  EXPECT_EQ(listed.datagrams[0].adapter, "NAS-Two");

  // Three bytes with opcode 3 are too short to decode: the LAN reports kMalformed and no adapter
  // answers.
  const uint8_t junk[] = {3, 1, 2};
  const LanResponse refused = lan.Receive(junk, sizeof junk, 0);
  EXPECT_EQ(refused.decoded.status, DecodeStatus::kMalformed);
  EXPECT_TRUE(refused.datagrams.empty());
}

}  // namespace
