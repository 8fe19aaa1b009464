// static's refusals that --force lifts, and --wait after dhcp and static: the adapter searched
// for by its identity until it answers, timing out, or answering with other settings.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "net/address_text.h"
#include "tests/cli/session_fixture.h"

namespace {

using namespace clitest;

// Its search replies, then nothing for the rest of the search's time.
void SearchHears(ScriptedLink& link, const std::vector<Bytes>& replies) {
  for (const Bytes& reply : replies) link.QueueDatagram(reply);
  QueueSearchEnd(link);
}

Tag TagAt(const char* ip, uint8_t identity = 0xA0) {
  AddressOctets octets;
  EXPECT_TRUE(ParseAddressText(ip, octets.data())) << ip;
  return DeviceTagFor(octets[0], octets[1], octets[2], octets[3], identity);
}

class AddressChangeTest : public CliActionTest {
 protected:
  AddressChangeTest() { interfaces = {{192, 168, 0, 5}}; }

  static CliOptions StaticTo(const char* ip, const char* gateway = "192.168.0.1") {
    CliOptions options;
    options.command = CliCommand::kStatic;
    options.address = "192.168.0.10";
    options.newIp = ip;
    options.newNetmask = "255.255.255.0";
    options.newGateway = gateway;
    return options;
  }

  // The adapter at 192.168.0.10 found, logged in to, and moved to `ip`.
  void AdapterMoves(ScriptedLink& on, const char* ip,
                    const std::vector<Bytes>& othersAnswering = {}) {
    std::vector<Bytes> replies = {SearchReply(kOwnTag, adapter, "nas")};
    replies.insert(replies.end(), othersAnswering.begin(), othersAnswering.end());
    SearchHears(on, replies);
    QueueLoginAnswer(on, LoginReply(1));
    on.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, TagAt(ip)));
  }

  const std::string identity = "a0:a1:a2:a3:a4:a5";
};

// Each refusal that --force lifts, with the adapter's own address and the address of its twin
// (another adapter of the same identity, warned of) taken as free.
TEST_F(AddressChangeTest, ForceLiftsTheRefusalsAnAdministratorMayMean) {
  const Bytes other = SearchReply(kOwnTag, TagAt("192.168.0.11", 0xB0), "other");
  const Bytes twin = SearchReply(kOwnTag, TagAt("192.168.0.12"), "twin");
  const struct {
    const char *ip, *gateway;
    bool force;
    const char* refusal;  // nothing: the change is made
    size_t sent;
  } cases[] = {
      {"192.168.0.20", "192.168.0.20", false,
       "gateway 192.168.0.20 is the new address itself: the adapter would reach no other network",
       0},
      {"192.168.0.20", "192.168.0.20", true, nullptr, 5},
      {"192.168.0.5", "192.168.0.1", false, "address 192.168.0.5 is this host's", 0},
      {"192.168.0.5", "192.168.0.1", true, nullptr, 5},
      {"192.168.0.11", "192.168.0.1", false,
       "address 192.168.0.11 is taken: the adapter b0:b1:b2:b3:b4:b5 answers at it", 3},
      {"192.168.0.11", "192.168.0.1", true, nullptr, 5},
      {"192.168.0.12", "192.168.0.1", false, nullptr, 5},
      {"192.168.0.10", "192.168.0.1", false, nullptr, 5},
  };
  for (const auto& c : cases) {
    ScriptedLink fresh;
    if (c.sent == 3) SearchHears(fresh, {SearchReply(kOwnTag, adapter, "nas"), other, twin});
    if (c.sent == 5) AdapterMoves(fresh, c.ip, {other, twin});
    out.Clear();
    err.Clear();
    CliOptions options = StaticTo(c.ip, c.gateway);
    options.force = c.force;
    const std::string what = std::string(c.ip) + (c.force ? " forced" : "");

    EXPECT_EQ(Run(options), c.refusal ? 2 : 0) << what;
    const std::string twinWarning =
        c.sent > 0 ? "dunmere-cli: warning: the identity " + identity +
                         " answers at 2 addresses (192.168.0.10, 192.168.0.12): two adapters "
                         "with one configuration, or a host posing as an adapter. Name the one "
                         "meant by its address.\n"
                   : "";
    const bool taken = std::string(c.ip) == "192.168.0.11";
    // Forced, how to part the two; refused, the two commands that move the other one first.
    const std::string takenWarning =
        c.force && taken
            ? "dunmere-cli: warning: address 192.168.0.11 is taken: the adapter "
              "b0:b1:b2:b3:b4:b5 answers at it. Afterwards both answer at 192.168.0.11: a "
              "command by that address reaches only the first to answer, and one by either "
              "identity refuses. To part them, take a0:a1:a2:a3:a4:a5 off the LAN, run "
              "dunmere-cli static b0:b1:b2:b3:b4:b5 --ip <a free address> --netmask "
              "255.255.255.0 --gateway 192.168.0.1, and put it back\n"
            : "";
    const std::string moveFirst =
        !c.force && taken
            ? "dunmere-cli: to give 192.168.0.11 to a0:a1:a2:a3:a4:a5, move b0:b1:b2:b3:b4:b5 "
              "first: dunmere-cli static b0:b1:b2:b3:b4:b5 --ip <a free address> --netmask "
              "255.255.255.0 --gateway 192.168.0.1, then dunmere-cli static a0:a1:a2:a3:a4:a5 "
              "--ip 192.168.0.11 --netmask 255.255.255.0 --gateway 192.168.0.1\n"
            : "";
    EXPECT_EQ(err.Text(), twinWarning + takenWarning +
                              (c.refusal ? "dunmere-cli: " + std::string(c.refusal) +
                                               " (--force sets it all the same)\n"
                                         : "") +
                              moveFirst)
        << what;
    EXPECT_EQ(out.Text(), c.refusal
                              ? ""
                              : "Static address set. The adapter accepted the static address " +
                                    std::string(c.ip) + ".\n")
        << what;
    EXPECT_EQ(fresh.sent.size(), c.sent) << what;
    EXPECT_EQ(fresh.QueuedSteps(), 0u) << what;
  }
}

// The first search after the change hears nothing (the adapter restarts), another adapter at
// the new address is not it, and the next finds it: what it answers is printed, and on a
// terminal only the error stream shows the wait, wiped at its end.
TEST_F(AddressChangeTest, WaitSearchesUntilTheSameAdapterAnswers) {
  for (const bool terminal : {false, true}) {
    ScriptedLink fresh;
    AdapterMoves(fresh, "192.168.0.20");
    SearchHears(fresh, {});
    SearchHears(fresh,
                {SearchReply(kOwnTag, TagAt("192.168.0.20", 0xB0), "impostor", "255.0.0.0")});
    SearchHears(fresh, {SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas")});
    out.Clear();
    err.Clear();
    errorIsTerminal = terminal;
    CliOptions options = StaticTo("192.168.0.20");
    options.waitMs = 10000;

    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(out.Text(),
              "Static address set. The adapter accepted the static address 192.168.0.20.\n"
              "A search finds " +
                  identity +
                  " at 192.168.0.20, netmask 255.255.255.0, gateway "
                  "192.168.0.1, static.\n");
    EXPECT_EQ(fresh.sent.size(), 5u + 3 * 3);
    if (!terminal) {
      EXPECT_EQ(err.Text(), "");
      continue;
    }
    const std::string waiting = "waiting for " + identity + " to answer a search: ";
    EXPECT_EQ(err.Text(), "\r" + waiting + "0 s of 10" + "\r" + waiting + "1 s of 10" + "\r" +
                              waiting + "2 s of 10" + "\r" +
                              std::string(waiting.size() + std::string("2 s of 10").size(), ' ') +
                              "\r");
  }
}

// Searched for as long as --wait says and one search more at most; with --json the failure is
// the one object on the output.
TEST_F(AddressChangeTest, WaitEndsWithStatus1WhenTheAdapterDoesNotAnswer) {
  AdapterMoves(link, "192.168.0.20");
  link.WhenScriptRunsOut(PollOutcome::kNoDatagram, 10);
  CliOptions options = StaticTo("192.168.0.20");
  options.waitMs = 2500;
  options.json = true;

  EXPECT_EQ(Run(options), 1);
  const std::string error = "dunmere-cli: the adapter " + identity +
                            " accepted the change but answered no search within 2.5 s (it may "
                            "still be restarting, or be out of reach)";
  EXPECT_EQ(err.Text(), error + "\n");
  EXPECT_EQ(out.Text(), "{\"error\": \"" + error + "\", \"status\": 1, \"kind\": \"network\"}\n");
  // A search takes about 1.2 s: three fill the wait, a fourth would begin after it.
  EXPECT_EQ(link.sent.size(), 5u + 3 * 3);
}

// What the adapter answers is held to what was asked: the three addresses and a static flag
// after static, the DHCP flag after dhcp.
TEST_F(AddressChangeTest, WaitCatchesAnAdapterAnsweringWithOtherSettings) {
  const struct {
    CliCommand command;
    Bytes answer;
    const char* differences;
  } cases[] = {
      {CliCommand::kStatic,
       SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas", "255.255.0.0", "192.168.0.1", '1'),
       "netmask 255.255.0.0, not 255.255.255.0; a DHCP client, not static"},
      {CliCommand::kStatic,
       SearchReply(kOwnTag, TagAt("192.168.0.10"), "nas", "255.255.255.0", "10.0.0.\x01"),
       "address 192.168.0.10, not 192.168.0.20; gateway (not an address), not 192.168.0.1"},
      {CliCommand::kDhcp, SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas"),
       "static, not a DHCP client"},
  };
  for (const auto& c : cases) {
    ScriptedLink fresh;
    AdapterMoves(fresh, "192.168.0.20");
    SearchHears(fresh, {c.answer});
    err.Clear();
    CliOptions options = StaticTo("192.168.0.20");
    options.command = c.command;
    options.waitMs = 5000;
    EXPECT_EQ(Run(options), 1) << c.differences;
    EXPECT_EQ(err.Text(), "dunmere-cli: the adapter answers with other settings than asked: " +
                              std::string(c.differences) + "\n");
  }
}

// With --json, a confirmed change is one object: the change and what the adapter answered.
TEST_F(AddressChangeTest, DhcpWaitWithJsonIsOneObject) {
  AdapterMoves(link, "192.168.0.77");
  SearchHears(link, {SearchReply(kOwnTag, TagAt("192.168.0.77"), "nas", "255.255.0.0",
                                 "192.168.0.1", '1')});
  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  options.waitMs = 5000;
  options.json = true;

  EXPECT_EQ(Run(options), 0);
  EXPECT_EQ(out.Text(),
            "{\"message\": \"DHCP client enabled.\", \"ip\": \"192.168.0.77\", \"answered\": "
            "{\"name\": \"nas\", \"ip\": \"192.168.0.77\", \"netmask\": \"255.255.0.0\", "
            "\"gateway\": \"192.168.0.1\", \"dhcp\": true, \"local\": \"10.0.0.5\", "
            "\"id\": \"a0:a1:a2:a3:a4:a5\"}}\n");
  EXPECT_EQ(err.Text(), "");
}

// A host that answers first with the adapter's identity at the new address does not confirm
// the change while the identity still answers elsewhere in the same search: status 1, and the
// addresses that answered named.
TEST_F(AddressChangeTest, WaitConfirmsOnlyAnIdentityThatAnswersAtOneAddress) {
  for (const CliCommand command : {CliCommand::kStatic, CliCommand::kDhcp}) {
    ScriptedLink fresh;
    AdapterMoves(fresh, "192.168.0.20");
    // The forger first, then the adapter at its old address, and at a third where another
    // identity answered first.
    SearchHears(fresh, {SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas", "255.255.255.0",
                                    "192.168.0.1", command == CliCommand::kDhcp ? '1' : '0'),
                        SearchReply(kOwnTag, TagAt("192.168.0.30", 0xB0), "other"),
                        SearchReply(kOwnTag, TagAt("192.168.0.10"), "nas"),
                        SearchReply(kOwnTag, TagAt("192.168.0.30"), "nas")});
    out.Clear();
    err.Clear();
    CliOptions options = StaticTo("192.168.0.20");
    options.command = command;
    options.waitMs = 5000;
    EXPECT_EQ(Run(options), 1);
    EXPECT_EQ(err.Text(), "dunmere-cli: the change is not confirmed: the identity " + identity +
                              " answered one search at 3 addresses (192.168.0.20, 192.168.0.10, "
                              "192.168.0.30), so another host answers in its name\n");
    EXPECT_EQ(out.Text().find("A search finds"), std::string::npos) << out.Text();
  }
}

// A host answering in the identity's name at ever more addresses: the wait keeps 16 of them, and
// says that there may be more.
TEST_F(AddressChangeTest, WaitKeepsSixteenAddressesOfTheIdentityAndSaysThereMayBeMore) {
  AdapterMoves(link, "192.168.0.20");
  std::vector<Bytes> replies;
  std::string ips;
  for (int i = 0; i < 17; ++i) {
    const std::string ip = "192.168.0." + std::to_string(20 + i);
    replies.push_back(SearchReply(kOwnTag, TagAt(ip.c_str()), "nas"));
    if (i < 16) ips += (ips.empty() ? "" : ", ") + ip;
  }
  SearchHears(link, replies);
  CliOptions options = StaticTo("192.168.0.20");
  options.waitMs = 5000;
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(err.Text(), "dunmere-cli: the change is not confirmed: the identity " + identity +
                            " answered one search at 16 addresses or more (" + ips +
                            "), so another host answers in its name\n");
}

// With --target the requests went to the old address: the wait sends to the new one, where the
// adapter now answers.
TEST_F(AddressChangeTest, WaitWithTargetSearchesAtTheNewAddress) {
  AdapterMoves(link, "192.168.0.20");
  SearchHears(link, {SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas")});
  CliOptions options = StaticTo("192.168.0.20");
  options.targetAddress = AddressOctets{192, 168, 0, 10};
  options.waitMs = 5000;
  EXPECT_EQ(Run(options), 0);
  ASSERT_EQ(openings.size(), 2u);
  EXPECT_EQ(openings[0].targetAddress, (AddressOctets{192, 168, 0, 10}));
  EXPECT_EQ(openings[1].targetAddress, (AddressOctets{192, 168, 0, 20}));
  EXPECT_EQ(err.Text(), "");
}

// An address reply after DHCP that names an address no host has is no success.
TEST_F(AddressChangeTest, DhcpReplyNamingAnAddressNoHostHasIsAFailure) {
  SearchHears(link, {SearchReply(kOwnTag, adapter, "nas")});
  QueueLoginAnswer(link, LoginReply(1));
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, TagAt("127.0.0.1")));
  CliOptions options;
  options.command = CliCommand::kDhcp;
  options.address = "192.168.0.10";
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(),
            "dunmere-cli: the DHCP reply names 127.0.0.1, which lies in 127.0.0.0/8 (loopback): no "
            "adapter has such an address, so the change is not confirmed (another host may have "
            "answered)\n");
}

// Where the output and the error stream go to one file, the change's line comes before the
// failure that follows it (the error stream unbuffered, as standard error is).
TEST_F(AddressChangeTest, TheOutputComesBeforeTheErrorOnAStreamTheyShare) {
  AdapterMoves(link, "192.168.0.20");
  SearchHears(link, {SearchReply(kOwnTag, TagAt("192.168.0.20"), "nas", "255.255.0.0")});
  CliOptions options = StaticTo("192.168.0.20");
  options.waitMs = 5000;
  std::FILE* shared = std::tmpfile();
  std::FILE* output = fdopen(dup(fileno(shared)), "w");
  std::FILE* error = fdopen(dup(fileno(shared)), "w");
  std::setvbuf(error, nullptr, _IONBF, 0);
  CliPlatform platform = ScriptedPlatform();
  platform.user.promptPassword = NoTerminal;
  EXPECT_EQ(RunCommand(options, platform, output, error), 1);
  std::fclose(output);
  std::fclose(error);
  std::rewind(shared);
  std::string text;
  for (int c = std::getc(shared); c != EOF; c = std::getc(shared)) text += char(c);
  std::fclose(shared);
  EXPECT_EQ(text,
            "Static address set. The adapter accepted the static address 192.168.0.20.\n"
            "A search finds " +
                identity +
                " at 192.168.0.20, netmask 255.255.0.0, gateway 192.168.0.1, static.\n"
                "dunmere-cli: the adapter answers with other settings than asked: netmask "
                "255.255.0.0, not 255.255.255.0\n");
}

}  // namespace
