// Adapters by their identity: the text of the six bytes, a command that names its adapter by
// them, and the adapters that a search hears at one address.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/command_line/command_line_parser.h"
#include "cli/adapters/found_adapters.h"
#include "cli/adapters/identity_resolution.h"
#include "cli/run_command.h"
#include "cli/session/session.h"
#include "cli/adapters/shared_addresses.h"
#include "tests/cli/no_adapter_lines.h"
#include "tests/cli/session_fixture.h"
#include "tests/net/link_fixture.h"

namespace {

using Identity = std::array<uint8_t, 6>;

TEST(AdapterIdentity, IsSixHexBytesWithColons) {
  EXPECT_EQ(IdentityText({0x02, 0x00, 0x5e, 0x10, 0x00, 0x01}), "02:00:5e:10:00:01");
  EXPECT_EQ(IdentityText({0xAB, 0xCD, 0xEF, 0xff, 0x0a, 0x90}), "ab:cd:ef:ff:0a:90");
  const struct {
    const char* text;
    std::optional<Identity> identity;
  } cases[] = {
      {"02:00:5e:10:00:01", Identity{0x02, 0x00, 0x5e, 0x10, 0x00, 0x01}},
      {"AB:cd:Ef:FF:0a:90", Identity{0xAB, 0xCD, 0xEF, 0xFF, 0x0A, 0x90}},
      {"02:00:5e:10:00", std::nullopt},                                     // five bytes
      {"02:00:5e:10:00:01:02", std::nullopt},                               // seven
      {"02-00-5e-10-00-01", Identity{0x02, 0x00, 0x5e, 0x10, 0x00, 0x01}},  // as Windows prints
      {"02-00-5E-10-00-0A", Identity{0x02, 0x00, 0x5e, 0x10, 0x00, 0x0a}},
      {"02-00:5e:10:00:01", std::nullopt},  // one separator throughout
      {"02:00:5e:10:00-01", std::nullopt},
      {"02.00.5e.10.00.01", std::nullopt},
      {"2:0:5e:10:0:1", std::nullopt},
      {"02:00:5e:10:00:0g", std::nullopt},
      {"0200:5e:10:00:01:", std::nullopt},
      {"02:00:5e:10:00:01:", std::nullopt},  // a trailing colon
      {"2:00:5e:10:00:010", std::nullopt},   // the right length, a digit short in front
      {" 02:00:5e:10:00:01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIdentity(c.text), c.identity) << c.text;
}

// A host that answers at one address with ever new identities, or at ever new addresses, grows
// the log no further than the caps.
TEST(SharedAddressLog, StaysBoundedUnderAFlood) {
  SharedAddressLog log;
  const auto reply = [](std::string ip, AdapterIdentity identity) {
    FoundAdapter adapter;
    adapter.ip = ip;
    adapter.identity = identity;
    return adapter;
  };
  for (int i = 0; i < 100; ++i) log.Take(reply("10.0.0.1", {2, 0, 0, 0, 0, uint8_t(i)}));
  log.Take(reply("10.0.0.1", {2, 0, 0, 0, 0, 1}));  // again: no second entry
  ASSERT_EQ(log.Shared().size(), 1u);
  EXPECT_EQ(log.Shared()[0].ip, "10.0.0.1");
  EXPECT_EQ(log.Shared()[0].identities.size(), 16u);
  EXPECT_EQ(log.IdentitiesAt("10.0.0.1").size(), 16u);
  EXPECT_EQ(log.IdentitiesAt("10.0.0.1").front(), (AdapterIdentity{2, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(log.Overflowed());  // the 84 identities past the 16 there were not kept

  for (uint32_t i = 0; i < kListenedAdaptersLimit + 10; ++i) {
    const std::string address =
        "10.1." + std::to_string(i >> 8 & 0xFF) + "." + std::to_string(i & 0xFF);
    log.Take(reply(address, {1}));
    log.Take(reply(address, {2}));
  }
  EXPECT_EQ(log.Shared().size(), size_t(kListenedAdaptersLimit));  // 10.0.0.1 and 4,095 more
  EXPECT_EQ(log.Spread().size(), 2u);  // {1} and {2}, each at 16 addresses
  for (const SpreadIdentity& spread : log.Spread()) {
    EXPECT_EQ(spread.ips.size(), 16u);
    EXPECT_NE(SpreadIdentityText(spread).find(" answers at 16 addresses and more ("),
              std::string::npos);
  }

  // One identity at one address with ever new names: one warning of it; many pairs: at most 16.
  SharedAddressLog names;
  for (int i = 0; i < 100; ++i) {
    FoundAdapter said = reply("10.2.0.1", {3});
    said.name = std::to_string(i);
    names.Take(said);
  }
  ASSERT_EQ(names.Changed().size(), 1u);
  EXPECT_EQ(names.Changed()[0].other.name, "1");
  for (int i = 0; i < 100; ++i) {
    FoundAdapter said = reply("10.3.0." + std::to_string(i), {4});
    names.Take(said);
    said.name = "other";
    names.Take(said);
  }
  EXPECT_EQ(names.Changed().size(), 16u);
}

std::optional<std::string> NoTerminal(const char*) {
  return std::nullopt;
}

class CliIdentityTest : public LinkTest {
 protected:
  int Run(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dunmere-cli");
    CliOptions options;
    const auto error = ParseCommandLine(int(arguments.size()), arguments.data(), options);
    EXPECT_EQ(error, std::nullopt);
    if (error) return -1;
    CliPlatform platform = clitest::ScriptedPlatform();
    platform.user.promptPassword = NoTerminal;
    return RunCommand(options, platform, out.file(), err.file());
  }
  void Answer(const Tag& tag, const std::string& name) {
    link.QueueDatagram(SearchReply(kOwnTag, tag, name));
  }

  CapturedStream out, err;
};

// The share list goes to the adapter with the identity wherever it answers, and only when
// exactly one listed adapter has it; named by an address where another answers too, it goes to
// the listed one, with a warning.
TEST_F(CliIdentityTest, ACommandFindsItsAdapterByIdentity) {
  const Tag moved = DeviceTagFor(192, 168, 0, 77);  // identity a0:a1:a2:a3:a4:a5
  const auto Refusal = [](const std::string& where) {
    return "dunmere-cli: the identity a0:a1:a2:a3:a4:a5 answers at " + where +
           ": another host answers in its name or at its address, so nothing was sent to "
           "either. Find the host that poses as the adapter, or give each adapter an address of "
           "its own, then name the adapter by its address\n";
  };
  const struct {
    const char* situation;
    std::vector<Tag> answers;  // to the search, in order
    int status;
    std::string err;
    const char* adapter = "a0:a1:a2:a3:a4:a5";
  } cases[] = {
      {"it moved", {DeviceTagFor(192, 168, 0, 10, 0xB0), moved}, 0, ""},
      {"none has it",
       {DeviceTagFor(192, 168, 0, 10, 0xB0)},
       1,
       "dunmere-cli: no adapter with identity a0:a1:a2:a3:a4:a5 answered\n"},
      {"two have it",
       {DeviceTagFor(192, 168, 0, 10), DeviceTagFor(192, 168, 0, 11, 0xB0), moved},
       1,
       Refusal("192.168.0.10, 192.168.0.77")},
      {"three have it: each named",
       {DeviceTagFor(192, 168, 0, 10), DeviceTagFor(192, 168, 0, 11), moved},
       1,
       Refusal("192.168.0.10, 192.168.0.11, 192.168.0.77")},
      {"four have it: each named",
       {DeviceTagFor(192, 168, 0, 10), DeviceTagFor(192, 168, 0, 11), DeviceTagFor(192, 168, 0, 12),
        moved},
       1,
       Refusal("192.168.0.10, 192.168.0.11, 192.168.0.12, 192.168.0.77")},
      {"it answers where another answered first",
       {DeviceTagFor(192, 168, 0, 77, 0xB0), moved},
       1,
       Refusal("192.168.0.77 (where b0:b1:b2:b3:b4:b5 answered too)")},
      {"it answers where another answered after it",
       {moved, DeviceTagFor(192, 168, 0, 77, 0xB0)},
       1,
       Refusal("192.168.0.77 (where b0:b1:b2:b3:b4:b5 answered too)")},
      {"a host answers first at its address, and with its identity at an address of its own",
       {DeviceTagFor(192, 168, 0, 77, 0xB0), DeviceTagFor(203, 0, 113, 7), moved},
       1,
       Refusal("203.0.113.7, 192.168.0.77 (where b0:b1:b2:b3:b4:b5 answered too)")},
      {"the same, the host's replies last",
       {moved, DeviceTagFor(192, 168, 0, 77, 0xB0), DeviceTagFor(203, 0, 113, 7)},
       1,
       Refusal("192.168.0.77 (where b0:b1:b2:b3:b4:b5 answered too), 203.0.113.7")},
      {"written as Windows prints it",
       {DeviceTagFor(192, 168, 0, 10, 0xB0), moved},
       0,
       "",
       "A0-A1-A2-A3-A4-A5"},
      {"named by its name, as one identity answers with it",
       {DeviceTagFor(192, 168, 0, 10, 0xB0), moved},
       0,
       "",
       "NAS"},
      {"named by its address, where another answers too",
       {moved, DeviceTagFor(192, 168, 0, 77, 0xB0)},
       0,
       "dunmere-cli: warning: 2 adapters answer at 192.168.0.77 (a0:a1:a2:a3:a4:a5, "
       "b0:b1:b2:b3:b4:b5): a search lists only the first to answer, and commands reach only the "
       "one listed. Give each adapter an address of its own.\n",
       "192.168.0.77"},
  };
  const Bytes shareList = DeviceReply(kDeviceReply, kOwnTag, moved, Text("music"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    ScriptedLink fresh;
    // Only the identity a0:... is "nas": another is "other".
    for (const Tag& tag : c.answers)
      fresh.QueueDatagram(SearchReply(kOwnTag, tag, tag.bytes[0] == 0xA0 ? "nas" : "other"));
    QueueSearchEnd(fresh);
    fresh.QueueDatagram(shareList);
    out.Clear();
    err.Clear();
    EXPECT_EQ(Run({"shares", c.adapter}), c.status);
    EXPECT_EQ(out.Text(), c.status == 0 ? "music\n" : "");
    EXPECT_EQ(err.Text(), c.err);
    if (c.status == 0) {
      ASSERT_EQ(fresh.sent.size(), 4u);  // three searches and the share-list request
      EXPECT_EQ(Bytes(fresh.sent[3].begin() + kDeviceTagOffset,
                      fresh.sent[3].begin() + kDeviceTagOffset + kTagSize),
                Bytes(moved.bytes, moved.bytes + kTagSize));
    } else {
      EXPECT_EQ(fresh.sent.size(), 3u);  // the search only
    }
  }
}

// Two adapters of other identities at one address: the list keeps the first, stderr names both;
// the same adapter answering each of the three requests is no second adapter.
TEST_F(CliIdentityTest, SearchWarnsOfAdaptersThatAnswerAtOneAddress) {
  for (const bool json : {false, true}) {
    ScriptedLink fresh;
    for (int request = 0; request < 3; ++request) {
      fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20), "First"));
      fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 21, 0xC0), "Alone"));
      fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20, 0xB0), "Second"));
    }
    fresh.QueueDatagram(SearchReply(kForeignTag, DeviceTagFor(10, 0, 0, 21, 0xD0), "Not ours"));
    out.Clear();
    err.Clear();
    EXPECT_EQ(json ? Run({"search", "--json"}) : Run({"search"}), 0);
    EXPECT_EQ(out.Text().find("Second"), std::string::npos) << out.Text();
    EXPECT_NE(out.Text().find("First"), std::string::npos) << out.Text();
    EXPECT_EQ(err.Text(),
              "dunmere-cli: warning: 2 adapters answer at 10.0.0.20 (a0:a1:a2:a3:a4:a5, "
              "b0:b1:b2:b3:b4:b5): a search lists only the first to answer, and commands reach "
              "only the one listed. Give each adapter an address of its own.\n");
  }
}

// A host that copies an adapter's identity and answers first at its address: the list shows what
// the first reply said, and the error stream that the same identity there said otherwise. One
// identity at two addresses is warned of as well; the same reply three times is nothing.
TEST_F(CliIdentityTest, SearchWarnsOfAnIdentityThatSaysTwoThings) {
  const Tag copied = DeviceTagFor(10, 0, 0, 20);
  const struct {
    const char* situation;
    std::vector<Bytes> replies;
    std::string err;
    const char* listed = "nas\t10.0.0.20\t";  // the line of the first reply, as it begins
  } cases[] = {
      {"another name, netmask and flag at one address",
       {SearchReply(kOwnTag, copied, "Forged"),
        SearchReply(kOwnTag, copied, "Real", "255.255.0.0", "192.168.0.1", '1')},
       "dunmere-cli: warning: a0:a1:a2:a3:a4:a5 at 10.0.0.20 answered with other settings in "
       "turn: name \"Forged\", then \"Real\"; netmask 255.255.255.0, then 255.255.0.0; static, "
       "then DHCP client. Another host may answer in its name: what a search lists, and what a "
       "command reaches, is the first to answer.\n",
       "Forged\t10.0.0.20\t255.255.255.0\t"},
      {"a gateway that is no address, then one",
       {SearchReply(kOwnTag, copied, "nas", "255.255.255.0", "a b"),
        SearchReply(kOwnTag, copied, "nas")},
       "dunmere-cli: warning: a0:a1:a2:a3:a4:a5 at 10.0.0.20 answered with other settings in "
       "turn: gateway \"a b\", then 192.168.0.1. Another host may answer in its name: what a "
       "search lists, and what a command reaches, is the first to answer.\n"},
      {"one identity at two addresses",
       {SearchReply(kOwnTag, copied, "nas"),
        SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 21), "nas")},
       "dunmere-cli: warning: the identity a0:a1:a2:a3:a4:a5 answers at 2 addresses (10.0.0.20, "
       "10.0.0.21): two adapters with one configuration, or a host posing as an adapter. Name "
       "the one meant by its address.\n"},
      {"the same reply to each request",
       {SearchReply(kOwnTag, copied, "nas"), SearchReply(kOwnTag, copied, "nas"),
        SearchReply(kOwnTag, copied, "nas")},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    ScriptedLink fresh;
    for (const Bytes& reply : c.replies) fresh.QueueDatagram(reply);
    out.Clear();
    err.Clear();
    EXPECT_EQ(Run({"search"}), 0);
    EXPECT_EQ(out.Text().rfind(c.listed, 0), 0u) << out.Text();
    EXPECT_EQ(err.Text(), c.err);
  }
}

// shares by address reaches the first to answer there: when the same identity there said
// otherwise, the list comes with the warning.
TEST_F(CliIdentityTest, SharesWarnsWhenTheIdentityAtItsAddressSaidOtherwise) {
  const Tag copied = DeviceTagFor(10, 0, 0, 20);
  link.QueueDatagram(SearchReply(kOwnTag, copied, "Forged"));
  link.QueueDatagram(SearchReply(kOwnTag, copied, "Real"));
  QueueSearchEnd(link);
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, copied, Text("forged")));
  EXPECT_EQ(Run({"shares", "10.0.0.20"}), 0);
  EXPECT_EQ(out.Text(), "forged\n");
  EXPECT_EQ(err.Text(),
            "dunmere-cli: warning: a0:a1:a2:a3:a4:a5 at 10.0.0.20 answered with other settings in "
            "turn: name \"Forged\", then \"Real\". Another host may answer in its name: what a "
            "search lists, and what a command reaches, is the first to answer.\n");
}

// Two identities that differ only in their first two bytes, at one address, are two adapters:
// what one says is never taken for other settings of the other, and each one's own change is.
TEST(SharedAddressLog, IdentitiesThatShareTheirLastBytesAreTwoAdapters) {
  const AdapterIdentity first = {0x02, 0x00, 0x11, 0x22, 0x33, 0x44};
  const AdapterIdentity second = {0x0a, 0x0b, 0x11, 0x22, 0x33, 0x44};
  const auto reply = [](const AdapterIdentity& identity, const std::string& name) {
    FoundAdapter adapter;
    adapter.ip = "10.0.0.20";
    adapter.identity = identity;
    adapter.name = name;
    return adapter;
  };
  const struct {
    const char* situation;
    std::vector<FoundAdapter> replies;
    std::vector<std::string> changed;  // the identity and the two names of each change
  } cases[] = {
      {"each says one thing", {reply(first, "A"), reply(second, "B"), reply(first, "A")}, {}},
      {"the second said two things",
       {reply(first, "A"), reply(second, "B"), reply(second, "C")},
       {"0a:0b:11:22:33:44 B C"}},
      {"the second first, then the first said two things",
       {reply(second, "B"), reply(first, "A"), reply(first, "Z"), reply(second, "B")},
       {"02:00:11:22:33:44 A Z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    SharedAddressLog log;
    for (const FoundAdapter& said : c.replies) log.Take(said);
    std::vector<std::string> changed;
    for (const ChangedReply& change : log.Changed())
      changed.push_back(IdentityText(change.first.identity) + " " + change.first.name + " " +
                        change.other.name);
    EXPECT_EQ(changed, c.changed);
    ASSERT_EQ(log.Shared().size(), 1u);
    EXPECT_EQ(log.Shared()[0].identities.size(), 2u);
    EXPECT_FALSE(log.Unambiguous(c.replies.front()));
  }
}

// Which adapter an identity stands for, from every pair heard: only the one alone at its one
// address.
TEST(IdentityResolution, AnIdentityStandsForAnAdapterOnlyAloneAtOneAddress) {
  const AdapterIdentity real = {2, 0, 0x5e, 0x10, 0, 1}, decoy = {2, 0xba, 0xd0, 0, 0, 0x0d};
  const auto reply = [](const std::string& ip, const AdapterIdentity& identity) {
    FoundAdapter adapter;
    adapter.ip = ip;
    adapter.identity = identity;
    return adapter;
  };
  const struct {
    const char* situation;
    std::vector<FoundAdapter> replies;
    IdentityResolution::Outcome outcome;
    std::string ip;
  } cases[] = {
      {"alone at one address",
       {reply("10.0.0.20", real), reply("10.0.0.21", decoy)},
       IdentityResolution::kFound,
       "10.0.0.20"},
      {"the same reply again",
       {reply("10.0.0.20", real), reply("10.0.0.20", real)},
       IdentityResolution::kFound,
       "10.0.0.20"},
      {"never heard", {reply("10.0.0.21", decoy)}, IdentityResolution::kNone, ""},
      {"at two addresses",
       {reply("10.0.0.20", real), reply("203.0.113.7", real)},
       IdentityResolution::kAmbiguous,
       ""},
      {"another identity first at its address",
       {reply("10.0.0.20", decoy), reply("10.0.0.20", real)},
       IdentityResolution::kAmbiguous,
       ""},
      {"another identity after it at its address",
       {reply("10.0.0.20", real), reply("10.0.0.20", decoy)},
       IdentityResolution::kAmbiguous,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    SharedAddressLog log;
    for (const FoundAdapter& said : c.replies) log.Take(said);
    const IdentityResolution resolution = ResolveIdentity(log, real);
    EXPECT_EQ(resolution.outcome, c.outcome);
    EXPECT_EQ(resolution.ip, c.ip);
  }
  // More than the log keeps apart: even an identity heard alone cannot be told.
  SharedAddressLog flooded;
  flooded.Take(reply("10.0.0.20", real));
  for (int i = 0; i < 20; ++i) flooded.Take(reply("10.9.9.9", {3, 0, 0, 0, 0, uint8_t(i)}));
  EXPECT_EQ(ResolveIdentity(flooded, real).outcome, IdentityResolution::kUntold);
}

// A command on an address is warned of what answered at that address and of its identity
// elsewhere, never of other identities at other addresses.
TEST_F(CliIdentityTest, ACommandOnAnAddressIsWarnedOnlyOfWhatAnsweredThere) {
  const Tag here = DeviceTagFor(10, 0, 0, 20), spreadElsewhere = DeviceTagFor(10, 0, 0, 21, 0xB0);
  const std::string elsewhereWarning = "the identity b0:b1:b2:b3:b4:b5 answers at 2 addresses";
  const struct {
    const char* situation;
    std::vector<Tag> answers;
    bool warned;  // of b0:... answering at two addresses
  } cases[] = {
      {"another identity at two other addresses",
       {here, spreadElsewhere, DeviceTagFor(10, 0, 0, 22, 0xB0)},
       false},
      {"the same identity at the address and elsewhere",
       {DeviceTagFor(10, 0, 0, 20, 0xB0), spreadElsewhere},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    ScriptedLink fresh;
    for (const Tag& tag : c.answers) fresh.QueueDatagram(SearchReply(kOwnTag, tag, "nas"));
    QueueSearchEnd(fresh);
    fresh.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, c.answers.front(), Text("music")));
    out.Clear();
    err.Clear();
    EXPECT_EQ(Run({"shares", "10.0.0.20"}), 0);
    EXPECT_EQ(out.Text(), "music\n");
    EXPECT_EQ(err.Text().find(elsewhereWarning) != std::string::npos, c.warned) << err.Text();
    EXPECT_EQ(err.Text().find("10.0.0.22"), std::string::npos) << err.Text();
  }
}

// A name stands for an adapter when one identity answers with it (letters of either case);
// several identities, or none, and nothing is sent.
TEST_F(CliIdentityTest, ACommandFindsItsAdapterByName) {
  const Tag studio = DeviceTagFor(10, 0, 0, 20), lobby = DeviceTagFor(10, 0, 0, 21, 0xB0),
            twin = DeviceTagFor(10, 0, 0, 22, 0xC0);
  const struct {
    const char* name;
    std::vector<std::pair<Tag, const char*>> answers;
    int status;
    std::string err;
  } cases[] = {
      {"nas-studio", {{studio, "NAS-STUDIO"}, {lobby, "NAS-LOBBY"}}, 0, ""},
      {"NAS-STUDIO",
       {{studio, "NAS-STUDIO"}, {lobby, "NAS-LOBBY"}, {twin, "NAS-STUDIO"}},
       1,
       "dunmere-cli: 2 adapters answer with the name \"NAS-STUDIO\": \"NAS-STUDIO\" at 10.0.0.20 "
       "(a0:a1:a2:a3:a4:a5), \"NAS-STUDIO\" at 10.0.0.22 (c0:c1:c2:c3:c4:c5). Nothing was sent: "
       "name the one meant by its identity\n"},
      {"NAS-OFFICE",
       {{studio, "NAS-STUDIO"}},
       1,
       "dunmere-cli: no adapter named \"NAS-OFFICE\" answered\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLink fresh;
    for (const auto& [tag, name] : c.answers) fresh.QueueDatagram(SearchReply(kOwnTag, tag, name));
    QueueSearchEnd(fresh);
    fresh.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, studio, Text("music")));
    out.Clear();
    err.Clear();
    EXPECT_EQ(Run({"shares", c.name}), c.status);
    EXPECT_EQ(err.Text(), c.err);
    ASSERT_EQ(fresh.sent.size(), c.status == 0 ? 4u : 3u);  // the searches, and the list's request
    if (c.status == 0) {
      EXPECT_EQ(Bytes(fresh.sent[3].begin() + kDeviceTagOffset,
                      fresh.sent[3].begin() + kDeviceTagOffset + kTagSize),
                Bytes(studio.bytes, studio.bytes + kTagSize));
    }
  }
}

// With --json the refusal of a name lists the adapters that answer with it.
TEST_F(CliIdentityTest, ARefusedNameListsItsAdaptersInJson) {
  Answer(DeviceTagFor(10, 0, 0, 20), "NAS");
  Answer(DeviceTagFor(10, 0, 0, 21, 0xB0), "nas");
  EXPECT_EQ(Run({"shares", "Nas", "--json"}), 1);
  EXPECT_NE(out.Text().find("\"status\": 1, \"kind\": \"refused\", \"adapters\": [{\"name\": "
                            "\"NAS\", \"ip\": \"10.0.0.20\", "),
            std::string::npos)
      << out.Text();
  EXPECT_NE(out.Text().find("{\"name\": \"nas\", \"ip\": \"10.0.0.21\", "), std::string::npos)
      << out.Text();
}

// Where nothing answers at the address given, an adapter may have moved: its identity finds it.
TEST_F(CliIdentityTest, NoAdapterAtTheAddressSaysThatItsIdentityFindsIt) {
  Answer(DeviceTagFor(10, 0, 0, 21, 0xB0), "moved");
  EXPECT_EQ(Run({"shares", "10.0.0.20"}), 1);
  EXPECT_EQ(err.Text(), NoAdapterAtLines("10.0.0.20"));
}

// search --json marks the adapters of a conflict, beside their other keys; the text stays seven
// columns.
TEST_F(CliIdentityTest, SearchJsonMarksTheAdaptersOfAConflict) {
  const Tag decoy = DeviceTagFor(10, 0, 0, 20, 0xB0), impostor = DeviceTagFor(203, 0, 113, 7),
            real = DeviceTagFor(10, 0, 0, 20), alone = DeviceTagFor(10, 0, 0, 30, 0xC0);
  for (const bool json : {true, false}) {
    ScriptedLink fresh;
    for (const Tag& tag : {decoy, impostor, real, alone})
      fresh.QueueDatagram(SearchReply(kOwnTag, tag, "nas"));
    out.Clear();
    err.Clear();
    EXPECT_EQ(json ? Run({"search", "--json"}) : Run({"search"}), 0);
    const std::string text = out.Text();
    if (!json) {
      EXPECT_EQ(text.find("conflict"), std::string::npos) << text;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // one line per address
      EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 3 * 6);
      continue;
    }
    EXPECT_NE(text.find("\"ip\": \"10.0.0.20\", \"netmask\": \"255.255.255.0\", \"gateway\": "
                        "\"192.168.0.1\", \"dhcp\": false, \"local\": \"10.0.0.5\", \"id\": "
                        "\"b0:b1:b2:b3:b4:b5\", \"conflict\": {\"ids\": [\"b0:b1:b2:b3:b4:b5\", "
                        "\"a0:a1:a2:a3:a4:a5\"], \"ips\": [\"10.0.0.20\"], \"settingsChanged\": "
                        "false}}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"conflict\": {\"ids\": "
                        "[\"a0:a1:a2:a3:a4:a5\"], \"ips\": [\"203.0.113.7\", \"10.0.0.20\"], "
                        "\"settingsChanged\": false}}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"id\": \"c0:c1:c2:c3:c4:c5\"}"), std::string::npos) << text;
  }
}

// Replies that claim 0/8, 127/8, 224/4 or 240/4 fill no list and warn of nothing: no adapter is
// there.
TEST_F(CliIdentityTest, SearchDropsRepliesFromAddressesThatNoHostHas) {
  for (const Tag& claimed : {DeviceTagFor(0, 0, 0, 0), DeviceTagFor(127, 0, 0, 1),
                             DeviceTagFor(224, 0, 0, 1), DeviceTagFor(239, 255, 255, 250),
                             DeviceTagFor(240, 0, 0, 1), DeviceTagFor(255, 255, 255, 255)})
    Answer(claimed, "claimed");
  Answer(DeviceTagFor(10, 0, 0, 20, 0xB0), "real");
  EXPECT_EQ(Run({"search", "--timeout", "1"}), 0);
  EXPECT_EQ(out.Text(),
            "real\t10.0.0.20\t255.255.255.0\t192.168.0.1\tstatic\t10.0.0.5\t"
            "b0:b1:b2:b3:b4:b5\n");
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
