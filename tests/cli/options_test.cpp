#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<std::string> Parse(std::vector<const char*> arguments, CliOptions& options) {
  arguments.insert(arguments.begin(), "dunmere-cli");
  return ParseCommandLine(int(arguments.size()), arguments.data(), options);
}

TEST(CliOptions, AcceptsEachCommandWithItsArguments) {
  CliOptions o;
  ASSERT_FALSE(Parse({"search", "--json"}, o));
  EXPECT_EQ(o.command, CliCommand::kSearch);
  EXPECT_TRUE(o.json);

  ASSERT_FALSE(Parse({"shares", "10.0.0.9"}, o));
  EXPECT_EQ(o.command, CliCommand::kShares);
  EXPECT_EQ(o.address, "10.0.0.9");

  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--password", "secret"}, o));
  EXPECT_EQ(o.password, std::optional<std::string>("secret"));

  ASSERT_FALSE(Parse({"static", "--ip", "10.0.0.2", "10.0.0.9", "--netmask", "255.0.0.0",
                      "--gateway", "10.0.0.1", "--json"},
                     o));
  EXPECT_EQ(o.command, CliCommand::kStatic);
  EXPECT_EQ(o.address, "10.0.0.9");
  EXPECT_EQ(o.newIp, "10.0.0.2");
  EXPECT_EQ(o.newNetmask, "255.0.0.0");
  EXPECT_EQ(o.newGateway, "10.0.0.1");

  ASSERT_FALSE(
      Parse({"search", "--all-interfaces", "--timeout", "2.5", "--target", "10.0.0.255"}, o));
  EXPECT_TRUE(o.allInterfaces);
  EXPECT_EQ(o.listenMs, std::optional<int>(2500));
  EXPECT_EQ(o.targetAddress, std::optional<AddressOctets>({10, 0, 0, 255}));
  EXPECT_FALSE(o.bindAddress);

  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--bind", "10.0.0.1", "--timeout", "0.2"}, o));
  EXPECT_EQ(o.bindAddress, std::optional<AddressOctets>({10, 0, 0, 1}));
  EXPECT_EQ(o.listenMs, std::optional<int>(200));
  EXPECT_FALSE(o.allInterfaces);

  ASSERT_FALSE(Parse({"search", "--broadcast", "--bind", "10.0.0.1"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kBroadcast);
  EXPECT_EQ(o.bindAddress, std::optional<AddressOctets>({10, 0, 0, 1}));

  ASSERT_FALSE(Parse({"search", "--sweep", "--json"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kSweep);
  EXPECT_FALSE(o.sweepNetwork);
  EXPECT_TRUE(o.json);

  ASSERT_FALSE(Parse({"search", "--sweep", "10.0.3.9/16", "--timeout", "3"}, o));
  ASSERT_TRUE(o.sweepNetwork);
  EXPECT_EQ(NetworkText(*o.sweepNetwork), "10.0.0.0/16");
  EXPECT_EQ(o.listenMs, std::optional<int>(3000));

  ASSERT_FALSE(Parse({"doctor", "--json", "--timeout", "2"}, o));
  EXPECT_EQ(o.command, CliCommand::kDoctor);
  EXPECT_TRUE(o.json);

  ASSERT_FALSE(Parse({"shares", "--help"}, o));
  EXPECT_EQ(o.command, CliCommand::kHelp);
}

TEST(CliOptions, RefusesBadCommandLinesSayingWhatIsWrong) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{}, "missing command"},
      {{"find"}, "unknown command 'find'"},
      {{"search", "10.0.0.9"}, "unexpected argument '10.0.0.9'"},
      {{"shares"}, "missing adapter address"},
      {{"shares", "10.0.0.300"}, "'10.0.0.300' is not an IPv4 address"},
      {{"shares", "10.0.0.9", "10.0.0.8"}, "unexpected argument '10.0.0.8'"},
      {{"shares", "10.0.0.9", "--password", "x"}, "unexpected argument '--password'"},
      {{"dhcp", "10.0.0.9", "--password"}, "--password needs a value"},
      {{"dhcp", "10.0.0.9", "--password", "seventeen chars!!"},
       "the password has more than 16 characters"},
      {{"static", "10.0.0.9", "--ip", "10.0.0.2", "--netmask", "255.0.0.0"},
       "static needs --ip, --netmask and --gateway"},
      {{"dhcp", "10.0.0.9", "--ip", "10.0.0.2"}, "unexpected argument '--ip'"},
      {{"search", "--bind"}, "--bind needs a value"},
      {{"search", "--bind", "10.0.0"}, "--bind '10.0.0' is not an IPv4 address"},
      {{"search", "--target", "group"}, "--target 'group' is not an IPv4 address"},
      {{"search", "--timeout", "0.1"},
       "--timeout '0.1' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", "601"},
       "--timeout '601' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", "2s"}, "--timeout '2s' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", ""}, "--timeout '' is not a number of seconds from 0.2 to 600"},
      {{"search", "--all-interfaces", "--bind", "10.0.0.1"},
       "--all-interfaces and --bind exclude each other"},
      {{"shares", "10.0.0.9", "--all-interfaces"}, "unexpected argument '--all-interfaces'"},
      {{"search", "--broadcast", "--sweep"}, "--broadcast and --sweep exclude each other"},
      {{"search", "--sweep", "10.0.0.0/24", "--broadcast"},
       "--broadcast and --sweep exclude each other"},
      {{"search", "--broadcast", "--target", "10.0.0.255"},
       "--broadcast and --sweep take neither --all-interfaces nor --target"},
      {{"search", "--all-interfaces", "--sweep"},
       "--broadcast and --sweep take neither --all-interfaces nor --target"},
      {{"search", "--sweep", "10.0.0.0/15"},
       "--sweep 10.0.0.0/15 is wider than a /16 (65,534 addresses): give a part of it, such as "
       "10.0.0.0/24"},
      {{"search", "--sweep", "0.0.0.0/0"},
       "--sweep 0.0.0.0/0 is wider than a /16 (65,534 addresses): give a part of it, such as "
       "0.0.0.0/24"},
      {{"search", "--sweep", "10.0.0.0"},
       "--sweep '10.0.0.0' is not a network such as 10.0.3.0/24"},
      {{"shares", "10.0.0.9", "--sweep"}, "unexpected argument '--sweep'"},
      {{"doctor", "--bind", "10.0.0.1"},
       "doctor searches from every interface: it takes no --bind or --target"},
      {{"doctor", "--broadcast"}, "unexpected argument '--broadcast'"},
  };
  for (const Case& c : cases) {
    std::string commandLine;
    for (const char* argument : c.arguments) commandLine += std::string(" ") + argument;
    SCOPED_TRACE("dunmere-cli" + commandLine);
    CliOptions o;
    EXPECT_EQ(Parse(c.arguments, o), std::optional<std::string>(c.message));
  }
}

}  // namespace
