#include <algorithm>
#include <cstdio>

#include "cli/command_line/command_line_parser.h"
#include "cli/output/records.h"
#include "cli/adapters/found_adapters.h"
#include "cli/output/report.h"
#include "cli/session/session.h"
#include "net/adapter_search.h"
#include "net/client_tag.h"
#include "tests/cli/no_adapter_lines.h"
#include "tests/cli/session_fixture.h"

namespace {

using namespace clitest;

TEST_F(CliActionTest, StaticWithGatewayOutsideTheNewSubnetSendsNothing) {
  CliOptions options;
  options.command = CliCommand::kStatic;
  options.address = "192.168.0.10";
  options.newIp = "10.0.0.2";
  options.newNetmask = "255.0.0.0";
  options.newGateway = "11.0.0.1";
  EXPECT_EQ(Run(options), 2);
  EXPECT_EQ(err.Text(), "dunmere-cli: gateway 11.0.0.1 is outside 10.0.0.0/8\n");
  EXPECT_TRUE(link.sent.empty());
}

// Each bad field is named with the reason; nothing is sent for any of them.
TEST_F(CliActionTest, StaticRefusesEachBadFieldSayingWhich) {
  const struct {
    const char *ip, *netmask, *gateway, *message;
  } cases[] = {
      {"10.77.1.5", "255.0.255.0", "10.77.1.1",
       "netmask 255.0.255.0 is not contiguous: its ones must all come before its zeros"},
      {"10.77.1.5", "255.255.255.255", "10.77.1.1", "gateway 10.77.1.1 is outside 10.77.1.5/32"},
      {"224.0.0.1", "255.255.255.0", "224.0.0.2",
       "address 224.0.0.1 is no host address: it lies in 224.0.0.0/4 (multicast)"},
      {"127.0.0.1", "255.0.0.0", "127.0.0.2",
       "address 127.0.0.1 is no host address: it lies in 127.0.0.0/8 (loopback)"},
      {"0.0.0.0", "255.255.255.0", "0.0.0.1",
       "address 0.0.0.0 is no host address: it lies in 0.0.0.0/8 (this network)"},
      {"255.255.255.255", "255.255.255.0", "10.77.1.1",
       "address 255.255.255.255 is no host address: it lies in 240.0.0.0/4 (reserved)"},
      {"10.77.1.5", "255.255.255.0", "10.88.1.1", "gateway 10.88.1.1 is outside 10.77.1.0/24"},
      {"10.77.1.5", "255.255.255.0", "010.77.1.1",
       "--gateway '010.77.1.1' is not an IPv4 address: leading zeros are not allowed"},
      {"10.77.1.256", "255.255.255.0", "10.77.1.1",
       "--ip '10.77.1.256' is not an IPv4 address: each number is at most 255"},
      {"10.77.1.5", "24", "10.77.1.1",
       "--netmask '24' is a prefix length, not a netmask: use 255.255.255.0"},
      {"10.77.1.5", "/20", "10.77.1.1",
       "--netmask '/20' is a prefix length, not a netmask: use 255.255.240.0"},
      {"10.77.1.5", "255.255.255", "10.77.1.1",
       "--netmask '255.255.255' is not an IPv4 address: it takes four numbers from 0 to 255 "
       "joined by dots"},
      {"10.77.1.0", "255.255.255.0", "10.77.1.1",
       "address 10.77.1.0 is the network address of 10.77.1.0/24, no host's"},
      {"10.77.1.255", "255.255.255.0", "10.77.1.1",
       "address 10.77.1.255 is the broadcast address of 10.77.1.0/24, no host's"},
      {"10.77.1.5", "255.255.255.0", "10.77.1.255",
       "gateway 10.77.1.255 is the broadcast address of 10.77.1.0/24, no host's"},
      {"10.77.1.5", "0.0.0.0", "10.77.1.1",
       "netmask 0.0.0.0 is no subnet's: every address would be on the adapter's own link"},
      // A gateway in a range no host has, inside the new subnet (a /1 holds those ranges).
      {"100.0.0.5", "128.0.0.0", "127.0.0.1",
       "gateway 127.0.0.1 is no host address: it lies in 127.0.0.0/8 (loopback)"},
      {"100.0.0.5", "128.0.0.0", "0.0.0.1",
       "gateway 0.0.0.1 is no host address: it lies in 0.0.0.0/8 (this network)"},
      {"200.0.0.5", "128.0.0.0", "224.0.0.9",
       "gateway 224.0.0.9 is no host address: it lies in 224.0.0.0/4 (multicast)"},
      {"200.0.0.5", "128.0.0.0", "240.0.0.1",
       "gateway 240.0.0.1 is no host address: it lies in 240.0.0.0/4 (reserved)"},
  };
  for (const auto& c : cases) {
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kStatic;
    options.address = "192.168.0.10";
    options.newIp = c.ip;
    options.newNetmask = c.netmask;
    options.newGateway = c.gateway;
    EXPECT_EQ(Run(options), 2) << c.message;
    EXPECT_EQ(err.Text(), "dunmere-cli: " + std::string(c.message) + "\n");
  }
  EXPECT_TRUE(link.sent.empty());
}

// A /31 has no network or broadcast address: either of its two addresses is the adapter's, the
// other its gateway.
TEST_F(CliActionTest, StaticTakesEitherAddressOfA31) {
  const struct {
    const char *ip, *gateway;
    uint8_t last;  // of the new address
  } cases[] = {{"10.77.1.4", "10.77.1.5", 4}, {"10.77.1.5", "10.77.1.4", 5}};
  for (const auto& c : cases) {
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    QueueSearchEnd(fresh);
    QueueLoginAnswer(fresh, LoginReply(1));
    fresh.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, DeviceTagFor(10, 77, 1, c.last)));
    out.Clear();
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kStatic;
    options.address = "192.168.0.10";
    options.newIp = c.ip;
    options.newNetmask = "255.255.255.254";
    options.newGateway = c.gateway;
    EXPECT_EQ(Run(options), 0) << c.ip;
    EXPECT_EQ(err.Text(), "") << c.ip;
    EXPECT_EQ(out.Text(), "Static address set. The adapter accepted the static address " +
                              std::string(c.ip) + ".\n");
    ASSERT_EQ(fresh.sent.size(), 5u) << c.ip;  // three searches, the login, the new address
    EXPECT_EQ(Bytes(fresh.sent[4].begin() + kTextOffset, fresh.sent[4].end()), Text(c.ip));
  }
}

// With --json a failure is one object on stdout, beside the line on stderr.
TEST_F(CliActionTest, AFailureWithJsonIsAnObjectWithTheMessageAndTheStatus) {
  CliOptions options;
  options.command = CliCommand::kShares;
  options.address = "192.168.0.11";
  options.json = true;
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(out.Text(),
            "{\"error\": \"dunmere-cli: no adapter at 192.168.0.11\", \"status\": 1, "
            "\"kind\": \"notFound\"}\n");
  EXPECT_EQ(err.Text(), NoAdapterAtLines("192.168.0.11"));
}

TEST_F(CliActionTest, CommandOnAnAddressThatNoAdapterHasFails) {
  CliOptions options;
  options.command = CliCommand::kShares;
  options.address = "192.168.0.11";
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(err.Text(), NoAdapterAtLines("192.168.0.11"));
  EXPECT_EQ(link.sent.size(), 3u);  // the search only
}

TEST_F(CliActionTest, RefusedTwiceReportsTheWrongPassword) {
  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  options.password = "guess";
  AdapterAnswersTheSearch();
  QueueLoginAnswer(link, LoginReply(0));
  QueueLoginAnswer(link, LoginReply(0));

  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: Wrong administrator password input! (refused by \"nas\" at "
            "192.168.0.10, a0:a1:a2:a3:a4:a5)\n"
            "dunmere-cli: check the adapter's administrator password and try again; if it is "
            "lost, reset the adapter to its factory settings\n");
  ASSERT_EQ(link.sent.size(), 5u);  // three searches, two logins, no DHCP request
  const Bytes& second = link.sent.back();
  EXPECT_EQ(Bytes(second.begin() + 24, second.end()),
            Concat({12, 0, 0, 0}, Text("admin\x55\xAAguess")));
}

// Without a password and without a terminal, nobody typed the refused one: the empty one it was.
TEST_F(CliActionTest, TheEmptyPasswordRefusedWithoutATerminalSaysHowToGiveOne) {
  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  AdapterAnswersTheSearch();
  QueueLoginAnswer(link, LoginReply(0));
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: the adapter refused the empty administrator password; give its password "
            "with --password-file FILE, --password P, or at a terminal\n");
  EXPECT_EQ(link.sent.size(), 4u);  // three searches and the one login
}

TEST_F(CliActionTest, TypedPasswordIsUsedForTheSecondLogin) {
  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  options.json = true;
  AdapterAnswersTheSearch();
  QueueLoginAnswer(link, LoginReply(0));
  QueueLoginAnswer(link, LoginReply(1));
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, DeviceTagFor(192, 168, 0, 77)));

  EXPECT_EQ(Run(options, [](const char*) { return std::optional<std::string>("typed"); }), 0);
  EXPECT_EQ(out.Text(), "{\"message\": \"DHCP client enabled.\", \"ip\": \"192.168.0.77\"}\n");
  ASSERT_EQ(link.sent.size(), 6u);  // three searches, two logins, the DHCP request
  const Bytes& second = link.sent[4];
  EXPECT_EQ(Bytes(second.begin() + 24, second.end()),
            Concat({12, 0, 0, 0}, Text("admin\x55\xAAtyped")));
  EXPECT_EQ(link.sent[5][0], kAddressRequest);
}

// A password typed at the terminal is asked for again after a refusal, three times in all; one
// given on the command line is tried once.
TEST_F(CliActionTest, ATypedPasswordIsAskedForUpToThreeTimes) {
  static int prompts;
  static std::string lastPrompt;
  const auto typed = [](const char* prompt) {
    ++prompts;
    lastPrompt = prompt;
    return std::optional<std::string>("try" + std::to_string(prompts));
  };
  const std::string refused =
      "dunmere-cli: Wrong administrator password input! (refused by \"nas\" at 192.168.0.10, "
      "a0:a1:a2:a3:a4:a5)\n";
  const std::string whatNext =
      "dunmere-cli: check the adapter's administrator password and try again; if it is lost, "
      "reset the adapter to its factory settings\n";
  for (const int accepted : {3, 0}) {  // the third try accepted; none accepted
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    QueueSearchEnd(fresh);
    for (int login = 0; login <= 3; ++login)
      QueueLoginAnswer(fresh, DeviceReply(kDeviceReply, kOwnTag, adapter,
                                          {uint8_t(login == accepted && login > 0 ? 1 : 0)}));
    fresh.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, DeviceTagFor(192, 168, 0, 77)));
    prompts = 0;
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kDhcp;
    options.address = "192.168.0.10";
    EXPECT_EQ(Run(options, typed), accepted ? 0 : 1) << accepted;
    EXPECT_EQ(prompts, 3) << accepted;
    EXPECT_EQ(err.Text(), accepted ? refused + refused : refused + refused + refused + whatNext)
        << accepted;
    EXPECT_EQ(lastPrompt, "Administrator password for \"nas\" at 192.168.0.10: ") << accepted;
    ASSERT_GE(fresh.sent.size(), 7u);  // three searches, the empty password and three tries
    EXPECT_EQ(Bytes(fresh.sent[6].begin() + 24, fresh.sent[6].end()),
              Concat({11, 0, 0, 0}, Text("admin\x55\xAAtry3")));
  }
}

// Another password is asked for, and sent in clear, only after a refusal that is the one answer
// to the login, from the adapter's address and identity. Answers that disagree, several
// refusals or an answer claiming another adapter stop the command: nothing more is sent.
TEST_F(CliActionTest, OnlyAnUnambiguousRefusalAsksForAnotherPassword) {
  const std::string disputed =
      "dunmere-cli: the answers to the login to \"nas\" at 192.168.0.10 disagree (";
  const std::string forging =
      "): a host on the LAN may be forging them, so nothing more is sent\n"
      "dunmere-cli: the password travels in clear to every host on the LAN: use the adapter on a "
      "LAN you trust, or --target 192.168.0.10 where the switch keeps unicast to one port\n";
  const std::string mine = " at 192.168.0.10 (a0:a1:a2:a3:a4:a5)";
  const struct {
    const char* what;
    int typedBefore;  // passwords typed and refused alone before the disputed login
    std::vector<Bytes> answers;
    std::string error;
  } cases[] = {
      {"a forged refusal before the adapter's acceptance",
       0,
       {LoginReply(0), LoginReply(1)},
       disputed + "refused" + mine + "; accepted" + mine + forging},
      {"two refusals",
       0,
       {LoginReply(0), LoginReply(0)},
       disputed + "refused" + mine + "; refused" + mine + forging},
      {"a refusal from another identity",
       0,
       {DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(192, 168, 0, 10, 0xB0), {0})},
       disputed + "refused at 192.168.0.10 (b0:b1:b2:b3:b4:b5)" + forging},
      {"a refusal from another address",
       0,
       {DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(192, 168, 0, 99), {0})},
       disputed + "refused at 192.168.0.99 (a0:a1:a2:a3:a4:a5)" + forging},
      {"an acceptance and a forged one from elsewhere",
       0,
       {LoginReply(1), DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(192, 168, 0, 99), {1})},
       disputed + "accepted" + mine + "; accepted at 192.168.0.99 (a0:a1:a2:a3:a4:a5)" + forging},
      {"no answer", 0, {}, "dunmere-cli: no answer to the login from \"nas\" at 192.168.0.10\n"},
      {"a typed password's login disputed",
       1,
       {LoginReply(0), LoginReply(1)},
       disputed + "refused" + mine + "; accepted" + mine + forging},
  };
  static int prompts;
  const auto typed = [](const char*) {
    ++prompts;
    return std::optional<std::string>("typed");
  };
  for (const auto& c : cases) {
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    QueueSearchEnd(fresh);
    for (int refusal = 0; refusal < c.typedBefore; ++refusal)
      QueueLoginAnswer(fresh, LoginReply(0));
    for (const Bytes& answer : c.answers) fresh.QueueDatagram(answer);
    fresh.QueueNothing(kShortCommandPollLimit);
    fresh.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, DeviceTagFor(192, 168, 0, 77)));
    prompts = 0;
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kDhcp;
    options.address = "192.168.0.10";
    EXPECT_EQ(Run(options, typed), 1) << c.what;
    EXPECT_EQ(err.Text(), c.error) << c.what;
    EXPECT_EQ(prompts, c.typedBefore) << c.what;
    // Three searches, the empty password's login and the typed ones: no DHCP request.
    EXPECT_EQ(fresh.sent.size(), size_t(4 + c.typedBefore)) << c.what;
  }
}

// 16 characters fit a login; a 17th is refused before any request carries it, given on the
// command line or typed at the prompt.
TEST_F(CliActionTest, APasswordLongerThanALoginCarriesIsRefused) {
  const char* argv[] = {"dunmere-cli", "dhcp", "192.168.0.10", "--password", "0123456789abcdefg"};
  CliOptions parsed;
  EXPECT_EQ(ParseCommandLine(5, argv, parsed), "the password has more than 16 characters");
  argv[4] = "0123456789abcdef";
  EXPECT_EQ(ParseCommandLine(5, argv, parsed), std::nullopt);

  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  AdapterAnswersTheSearch();
  QueueLoginAnswer(link, LoginReply(0));
  EXPECT_EQ(
      Run(options, [](const char*) { return std::optional<std::string>("0123456789abcdefg"); }), 1);
  EXPECT_EQ(err.Text(), "dunmere-cli: the password has more than 16 characters\n");
  EXPECT_EQ(link.sent.size(), 4u);  // three searches and the login with the empty password
}

// Replies that claim a public address on no subnet of this host, or a link-local one, are
// listed (a real adapter may be there) and warned of, on stderr and in the JSON; text keeps its
// seven columns.
TEST_F(CliActionTest, AdaptersAtPublicOrLinkLocalAddressesAreListedAndWarnedOf) {
  const std::string warnings =
      "dunmere-cli: warning: \"far\" (b0:b1:b2:b3:b4:b5) answers at 8.8.8.8, on no subnet of this "
      "host and in no private range (10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16): adapters are on "
      "the LAN, so likely a host posing as one; open does not go to its page\n"
      "dunmere-cli: warning: \"auto\" (c0:c1:c2:c3:c4:c5) answers at 169.254.3.4, a link-local "
      "address (169.254.0.0/16): an adapter that found no DHCP server, or a host posing as one; "
      "open does not go to its page\n";
  interfaces = {{10, 0, 0, 5}};  // 10.0.0.0/8 here
  for (const bool json : {false, true}) {
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(8, 8, 8, 8, 0xB0), "far"));
    fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(169, 254, 3, 4, 0xC0), "auto"));
    fresh.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 9, 9, 9, 0xD0), "near"));
    fresh.QueueNothing(28);
    out.Clear();
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kSearch;
    options.json = json;
    EXPECT_EQ(Run(options), 0) << json;
    EXPECT_EQ(err.Text(), warnings) << json;
    const std::string text = out.Text();
    if (!json) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 4 * 6) << text;
      EXPECT_EQ(text.find("warning"), std::string::npos) << text;
      continue;
    }
    EXPECT_NE(
        text.find("\"id\": \"b0:b1:b2:b3:b4:b5\", \"warning\": \"\\\"far\\\" (b0:b1:b2:b3:b4:b5) "
                  "answers at 8.8.8.8, on no subnet"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\"id\": \"c0:c1:c2:c3:c4:c5\", \"warning\": \"\\\"auto\\\" "),
              std::string::npos)
        << text;
    size_t keys = 0;
    for (size_t at = 0; (at = text.find("\"warning\": ", at)) != std::string::npos; ++at) ++keys;
    EXPECT_EQ(keys, 2u) << "two warnings, none for the others";
  }
}

TEST_F(CliActionTest, NetworkOptionsReachTheEndpointOnce) {
  const struct {
    std::optional<AddressOctets> bind, target;
  } cases[] = {{std::nullopt, std::nullopt},
               {AddressOctets{10, 213, 1, 1}, std::nullopt},
               {std::nullopt, AddressOctets{10, 213, 1, 10}},
               {AddressOctets{10, 214, 1, 1}, AddressOctets{10, 214, 1, 2}}};
  for (const auto& c : cases) {
    openings.clear();
    CliOptions options;
    options.command = CliCommand::kSearch;
    options.bindAddress = c.bind;
    options.targetAddress = c.target;
    EXPECT_EQ(Run(options), 1);  // no adapter answered
    EXPECT_EQ(err.Text(), "no adapter answered (dunmere-cli doctor tells why)\n");
    err.Clear();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].bindAddress, c.bind);
    EXPECT_EQ(openings[0].targetAddress, c.target);
  }
}

// A search that hears nobody still prints valid JSON, the empty list, for a script to read; the
// line for a person goes to stderr.
TEST_F(CliActionTest, ASearchWithJsonThatFindsNothingPrintsTheEmptyList) {
  CliOptions options;
  options.command = CliCommand::kSearch;
  options.json = true;
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(out.Text(), "[]\n");
  EXPECT_EQ(err.Text(), "no adapter answered (dunmere-cli doctor tells why)\n");
}

TEST_F(CliActionTest, EndpointThatCannotOpenEndsWithStatus3AndSendsNothing) {
  openFailure = {EndpointStep::kBindPort, 98, "bind to port 13579 failed: Address already in use"};
  CliOptions options;
  options.command = CliCommand::kShares;
  options.address = "192.168.0.10";
  EXPECT_EQ(Run(options), 3);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address "
            "already in use\n");
  EXPECT_TRUE(link.sent.empty());

  // A --bind address that is no interface's is named as such, not as a failed socket call.
  interfaces = {{10, 213, 1, 1}};
  openFailure = {EndpointStep::kBindSendSocket, 99,
                 "bind of the send socket to the chosen address failed: Cannot assign requested"};
  err.Clear();
  options.bindAddress = AddressOctets{10, 9, 9, 9};
  EXPECT_EQ(Run(options), 3);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: cannot set up the UDP endpoint: --bind 10.9.9.9 is not the address of an "
            "up interface of this host\n");
}

TEST_F(CliActionTest, AllInterfacesSearchesFromEachAndLabelsWhatItFound) {
  const AddressOctets first = {10, 0, 0, 1}, second = {10, 9, 0, 1};
  interfaces = {{127, 0, 0, 1}, first, {0, 0, 0, 0}, second};
  const Tag a = DeviceTagFor(10, 0, 0, 20), b = DeviceTagFor(10, 0, 0, 21, 0xB0),
            c = DeviceTagFor(10, 9, 0, 22, 0xC0);
  link.QueueDatagram(SearchReply(OwnTagFor(first).bytes, a, "A"));
  link.QueueDatagram(SearchReply(OwnTagFor(first).bytes, b, "B"));
  QueueSearchEnd(link);
  link.QueueDatagram(SearchReply(OwnTagFor(first).bytes, c, "for the first search"));
  link.QueueDatagram(SearchReply(OwnTagFor(second).bytes, b, "B seen again"));
  link.QueueDatagram(SearchReply(OwnTagFor(second).bytes, c, "C"));
  CliOptions options;
  options.command = CliCommand::kSearch;
  options.allInterfaces = true;
  options.targetAddress = AddressOctets{10, 0, 0, 255};

  EXPECT_EQ(Run(options), 0);

  EXPECT_EQ(out.Text(),
            "A\t10.0.0.20\t255.255.255.0\t192.168.0.1\tstatic\t10.0.0.1\ta0:a1:a2:a3:a4:a5\n"
            "B\t10.0.0.21\t255.255.255.0\t192.168.0.1\tstatic\t10.0.0.1\tb0:b1:b2:b3:b4:b5\n"
            "C\t10.9.0.22\t255.255.255.0\t192.168.0.1\tstatic\t10.9.0.1\tc0:c1:c2:c3:c4:c5\n");
  ASSERT_EQ(openings.size(), 2u);
  EXPECT_EQ(openings[0].bindAddress, first);
  EXPECT_EQ(openings[1].bindAddress, second);
  EXPECT_EQ(openings[1].targetAddress, options.targetAddress);
  EXPECT_EQ(link.sent.size(), 6u);
}

// Only the flag '1' is a DHCP client; any other byte in its place, a '0', a zero or a '2', is a
// static address.
TEST_F(CliActionTest, OnlyTheDhcpFlag1ListsADhcpClient) {
  const char flags[] = {'1', '0', '\0', '2'};
  for (uint8_t i = 0; i < sizeof flags; ++i)
    link.QueueDatagram(
        SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, uint8_t(20 + i), uint8_t(0xA0 + 0x10 * i)),
                    std::string("flag ") + char('A' + i), "255.0.0.0", "10.0.0.1", flags[i]));
  CliOptions options;
  options.command = CliCommand::kSearch;

  EXPECT_EQ(Run(options), 0);

  EXPECT_EQ(out.Text(),
            "flag A\t10.0.0.20\t255.0.0.0\t10.0.0.1\tdhcp\t10.0.0.5\ta0:a1:a2:a3:a4:a5\n"
            "flag B\t10.0.0.21\t255.0.0.0\t10.0.0.1\tstatic\t10.0.0.5\tb0:b1:b2:b3:b4:b5\n"
            "flag C\t10.0.0.22\t255.0.0.0\t10.0.0.1\tstatic\t10.0.0.5\tc0:c1:c2:c3:c4:c5\n"
            "flag D\t10.0.0.23\t255.0.0.0\t10.0.0.1\tstatic\t10.0.0.5\td0:d1:d2:d3:d4:d5\n");
}

TEST_F(CliActionTest, AllInterfacesWithNoneUpFails) {
  interfaces = {{127, 0, 0, 1}};
  CliOptions options;
  options.command = CliCommand::kSearch;
  options.allInterfaces = true;
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(err.Text(), "dunmere-cli: no IPv4 interface is up to search on\n");
  EXPECT_TRUE(link.sent.empty());
}

// Forty adapters answer before the one asked for: past the window's 32 polls, which a search of
// the CLI does not stop at.
TEST_F(CliActionTest, ACommandFindsItsAdapterAmongMany) {
  for (int i = 0; i < 40; ++i)
    link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(192, 168, 1, uint8_t(i)), "other"));
  AdapterAnswersTheSearch();
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, Text("music")));
  CliOptions options;
  options.command = CliCommand::kShares;
  options.address = "192.168.0.10";
  EXPECT_EQ(Run(options), 0);
  EXPECT_EQ(out.Text(), "music\n");
}

// A long listening search draws its progress in place on a terminal, and blanks it before the
// list; a short one, or one whose standard error is no terminal, shows none.
TEST_F(CliActionTest, ALongSearchShowsItsProgressOnATerminalOnly) {
  const struct {
    int listenMs;
    bool terminal;
    const char* err;
  } cases[] = {
      {3000, true,
       "\rdunmere-cli: searching, 0 of 3 s, 0 adapters so far"
       "\rdunmere-cli: searching, 0 of 3 s, 1 adapters so far"},
      {3000, false, ""},
      {1500, true, ""},
  };
  for (const auto& c : cases) {
    ScriptedLink fresh;
    fresh.QueueNothing(40);  // 400 ms: a first progress line
    fresh.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    out.Clear();
    err.Clear();
    CliOptions options;
    options.command = CliCommand::kSearch;
    options.listenMs = c.listenMs;
    errorIsTerminal = c.terminal;
    EXPECT_EQ(Run(options), 0);
    const std::string said = err.Text();
    EXPECT_EQ(said.substr(0, std::string(c.err).size()), c.err) << c.listenMs << c.terminal;
    if (*c.err) {
      const size_t blank = said.rfind('\r', said.size() - 2);
      EXPECT_EQ(said.substr(blank), "\r" + std::string(said.find('\r', 1) - 1, ' ') + "\r")
          << "the line blanked at its widest";
      EXPECT_NE(said.find("2 of 3 s, 1 adapters so far"), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    EXPECT_EQ(
        out.Text(),
        "nas\t192.168.0.10\t255.255.255.0\t192.168.0.1\tstatic\t10.0.0.5\ta0:a1:a2:a3:a4:a5\n");
  }
}

using CliFoundAdapters = LinkTest;

// A search's adapters are taken in list order, always in seven columns, each with the identity
// bytes of its DeviceTag; the local address is empty in text, and absent in JSON, where none was
// given.
TEST_F(CliFoundAdapters, CarryTheirLocalAddressAndIdentityIntoLinesAndJson) {
  link.QueueDatagram(
      SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20), "A", "255.0.0.0", "10.0.0.1", '1'));
  link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 21, 0xFA), "B \"quoted\""));
  FoundAdapters found = SearchForAdapters(link, OwnTag(), Listening::WindowPolls()).adapters;

  EXPECT_EQ(Rendered(AdaptersOutput(found), false),
            "A\t10.0.0.20\t255.0.0.0\t10.0.0.1\tdhcp\t\ta0:a1:a2:a3:a4:a5\n"
            "B \"quoted\"\t10.0.0.21\t255.255.255.0\t192.168.0.1\tstatic\t\tfa:fb:fc:fd:fe:ff\n");
  for (FoundAdapter& adapter : found) adapter.localAddress = "10.0.0.1";
  EXPECT_EQ(Rendered(AdaptersOutput(found), true),
            "[\n  {\"name\": \"A\", \"ip\": \"10.0.0.20\", \"netmask\": \"255.0.0.0\", "
            "\"gateway\": \"10.0.0.1\", \"dhcp\": true, \"local\": \"10.0.0.1\", "
            "\"id\": \"a0:a1:a2:a3:a4:a5\"},\n"
            "  {\"name\": \"B \\\"quoted\\\"\", \"ip\": \"10.0.0.21\", \"netmask\": "
            "\"255.255.255.0\", \"gateway\": \"192.168.0.1\", \"dhcp\": false, \"local\": "
            "\"10.0.0.1\", \"id\": \"fa:fb:fc:fd:fe:ff\"}\n]\n");
  EXPECT_EQ(Rendered(AdaptersOutput({}), true), "[]\n");
  EXPECT_EQ(Rendered(AdaptersOutput({}), false), "");
}

TEST(CliReport, JsonEscapesQuotesControlAndHighBytes) {
  EXPECT_EQ(JsonString("a\"b\\c\n\xE9"), "\"a\\\"b\\\\c\\u000a\\u00e9\"");
  // DEL is a control too; the printable bytes on either side of the controls are as they are.
  EXPECT_EQ(JsonString(" ~\x7F\x1F"), "\" ~\\u007f\\u001f\"");
}

// A name in prose reads as one name whatever it holds: quoted, its own quote escaped like every
// other byte that is no plain character, and cut at the limit without splitting an escape.
TEST(CliReport, QuotedTextIsOneNameInProse) {
  const struct {
    std::string name;
    size_t limit;
    const char* text;
  } cases[] = {
      {"NAS 1", std::string::npos, "\"NAS 1\""},
      {"", std::string::npos, "\"\""},
      {"say \"hi\" \\ \x1b", std::string::npos, "\"say \\x22hi\\x22 \\x5c \\x1b\""},
      {"abcdef", 6, "\"abcdef\""},
      {"abcdefg", 6, "\"abcdef\"..."},
      {"abcde\x07g", 6, "\"abcde\\x07\"..."},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.name, c.limit), c.text) << c.name;
}

// Cut JSON names end in U+2026, which no name's bytes give (each is a code point below U+0100).
TEST(CliReport, JsonStringCutsAtTheLimitWithAnEllipsis) {
  EXPECT_EQ(JsonString("abc\xE9\"", 5), "\"abc\\u00e9\\\"\"");
  EXPECT_EQ(JsonString("abc\xE9\"x", 5), "\"abc\\u00e9\\\"\\u2026\"");
  EXPECT_EQ(JsonString("\n\n\n", 1), "\"\\u000a\\u2026\"");
}

}  // namespace
