/*
 * Tests ParseCommandLine against whole command lines. It checks which command and fields each
 * accepted line sets, the two ways of giving a value, how seconds become milliseconds, and watch's
 * interval floor. It also covers the adapter given by address, identity or name, the password
 * file, and the exact message for each refused line. Parse puts the program name in front as
 * argv[0] and returns an error message, or nothing on success. ParseAndReadPasswordFile adds the
 * step a command runs after parsing, since parsing only records a --password-file path.
 */
#include "cli/command_line/command_line_parser.h"
#include "cli/command_line/given_password_file.h"

#include <gtest/gtest.h>

#include "cli/command_line/argument_values.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// arguments is taken by value, so the program name can be inserted without touching the caller's
// list; the vector then serves as argv, with its size as argc.
std::optional<std::string> Parse(std::vector<const char*> arguments, CliOptions& options) {
  arguments.insert(arguments.begin(), "dunmere-cli");
  return ParseCommandLine(int(arguments.size()), arguments.data(), options);
}

// Parsed, then the password file read as the command does before it runs.
std::optional<std::string> ParseAndReadPasswordFile(const std::vector<const char*>& arguments,
                                                    CliOptions& options) {
  // A parse error is returned as it is and the file is never read. Only a clean parse goes on to
  // ReadGivenPasswordFile, which fills options.password or returns its own error.
  if (auto error = Parse(arguments, options)) return error;
  return ReadGivenPasswordFile(options);
}

TEST(CliOptions, AcceptsEachCommandWithItsArguments) {
  // One options object serves every parse below. Fields a later line leaves out read as unset
  // again (allInterfaces is true after one parse and false after the next), so each parse starts
  // from nothing.
  CliOptions o;
  // ASSERT_FALSE on the optional means no error message came back; a failed parse would make the
  // checks after it meaningless, so it stops the test.
  ASSERT_FALSE(Parse({"search", "--json"}, o));
  EXPECT_EQ(o.command, CliCommand::kSearch);
  EXPECT_TRUE(o.json);

  ASSERT_FALSE(Parse({"shares", "10.0.0.9"}, o));
  EXPECT_EQ(o.command, CliCommand::kShares);
  EXPECT_EQ(o.address, "10.0.0.9");

  // The password is kept as given; shares and unmap refuse --password altogether, as the refusals
  // below show.
  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--password", "secret"}, o));
  EXPECT_EQ(o.password, std::optional<std::string>("secret"));

  // Options and the address operand mix in any order: --ip comes before the address here and after
  // it in the next line.
  ASSERT_FALSE(Parse({"static", "--ip", "10.0.0.2", "10.0.0.9", "--netmask", "255.0.0.0",
                      "--gateway", "10.0.0.1", "--json"},
                     o));
  EXPECT_EQ(o.command, CliCommand::kStatic);
  EXPECT_EQ(o.address, "10.0.0.9");
  EXPECT_EQ(o.newIp, "10.0.0.2");
  EXPECT_EQ(o.newNetmask, "255.0.0.0");
  EXPECT_EQ(o.newGateway, "10.0.0.1");
  EXPECT_FALSE(o.force);
  // Without --wait, waitMs stays unset rather than holding a number.
  EXPECT_FALSE(o.waitMs);

  ASSERT_FALSE(Parse({"static", "10.0.0.9", "--ip", "10.0.0.2", "--netmask", "255.0.0.0",
                      "--gateway", "10.0.0.2", "--force", "--wait", "1.5"},
                     o));
  EXPECT_TRUE(o.force);
  // 1.5 seconds is 1,500 ms; --wait 600 below gives 600,000, the top of the 1 to 600 second range.
  EXPECT_EQ(o.waitMs, std::optional<int>(1500));

  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--wait", "600"}, o));
  EXPECT_EQ(o.waitMs, std::optional<int>(600000));

  ASSERT_FALSE(
      Parse({"search", "--all-interfaces", "--timeout", "2.5", "--target", "10.0.0.255"}, o));
  EXPECT_TRUE(o.allInterfaces);
  EXPECT_EQ(o.listenMs, std::optional<int>(2500));
  // The target is kept as four octets, not as the text that was typed.
  EXPECT_EQ(o.targetAddress, std::optional<AddressOctets>({10, 0, 0, 255}));
  EXPECT_FALSE(o.bindAddress);

  // 0.2 seconds, the lowest --timeout accepted, gives 200 ms.
  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--bind", "10.0.0.1", "--timeout", "0.2"}, o));
  EXPECT_EQ(o.bindAddress, std::optional<AddressOctets>({10, 0, 0, 1}));
  EXPECT_EQ(o.listenMs, std::optional<int>(200));
  EXPECT_FALSE(o.allInterfaces);

  // --broadcast takes --bind, although it refuses --target and --all-interfaces.
  ASSERT_FALSE(Parse({"search", "--broadcast", "--bind", "10.0.0.1"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kBroadcast);
  EXPECT_EQ(o.bindAddress, std::optional<AddressOctets>({10, 0, 0, 1}));

  // --sweep with no network leaves sweepNetwork unset.
  ASSERT_FALSE(Parse({"search", "--sweep", "--json"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kSweep);
  EXPECT_FALSE(o.sweepNetwork);
  EXPECT_TRUE(o.json);

  ASSERT_FALSE(Parse({"search", "--sweep", "10.0.3.9/16", "--timeout", "3"}, o));
  ASSERT_TRUE(o.sweepNetwork);
  EXPECT_EQ(NetworkText(*o.sweepNetwork), "10.0.0.0/16");
  EXPECT_EQ(o.listenMs, std::optional<int>(3000));

  // 600 seconds, the highest --timeout, is accepted for doctor as it is for search.
  ASSERT_FALSE(Parse({"doctor", "--json", "--timeout", "600"}, o));  // the longest it takes
  EXPECT_EQ(o.command, CliCommand::kDoctor);
  EXPECT_TRUE(o.json);
  EXPECT_EQ(o.listenMs, std::optional<int>(600000));

  // --version stands where a command name would be and becomes the command.
  ASSERT_FALSE(Parse({"--version"}, o));
  EXPECT_EQ(o.command, CliCommand::kVersion);

  // --help after a command turns the whole line into the help command.
  ASSERT_FALSE(Parse({"shares", "--help"}, o));
  EXPECT_EQ(o.command, CliCommand::kHelp);

  // The drive "q" becomes "Q:", upper-cased with the colon added; map also takes --target.
  ASSERT_FALSE(Parse({"map", "q", "10.0.0.9", "music", "--user", "bob", "--password", "pw",
                      "--target", "10.0.0.9"},
                     o));
  EXPECT_EQ(o.command, CliCommand::kMap);
  EXPECT_EQ(o.drive, "Q:");
  EXPECT_EQ(o.address, "10.0.0.9");
  EXPECT_EQ(o.share, "music");
  EXPECT_EQ(o.user, "bob");
  EXPECT_EQ(o.password, std::optional<std::string>("pw"));
  EXPECT_EQ(o.targetAddress, std::optional<AddressOctets>({10, 0, 0, 9}));
  EXPECT_FALSE(o.byAddress);
  ASSERT_FALSE(Parse({"map", "q", "10.0.0.9", "music", "--by-address"}, o));
  EXPECT_TRUE(o.byAddress);

  ASSERT_FALSE(Parse({"unmap", "G:", "--json"}, o));
  EXPECT_EQ(o.command, CliCommand::kUnmap);
  EXPECT_EQ(o.drive, "G:");
  EXPECT_TRUE(o.json);

  // drives takes no operand and none of the network options.
  ASSERT_FALSE(Parse({"drives"}, o));
  EXPECT_EQ(o.command, CliCommand::kDrives);

  // open by address leaves identity unset; given an identity instead, the address stays empty.
  ASSERT_FALSE(Parse({"open", "10.0.0.9"}, o));
  EXPECT_EQ(o.command, CliCommand::kOpen);
  EXPECT_EQ(o.address, "10.0.0.9");
  EXPECT_FALSE(o.identity);

  ASSERT_FALSE(Parse({"watch"}, o));
  EXPECT_EQ(o.command, CliCommand::kWatch);
  EXPECT_FALSE(o.intervalMs);

  ASSERT_FALSE(Parse({"watch", "--interval", "30", "--timeout", "2", "--bind", "10.0.0.1",
                      "--target", "10.0.0.255", "--json"},
                     o));
  // --interval 30 is 30,000 ms, well above a 2 s search, so it is not raised.
  EXPECT_EQ(o.intervalMs, std::optional<int>(30000));
  EXPECT_EQ(o.listenMs, std::optional<int>(2000));
  EXPECT_TRUE(o.json);

  // An interval equal to the timeout is kept as it is, with searches back to back and no warning.
  ASSERT_FALSE(Parse({"watch", "--timeout", "3", "--interval", "3"}, o));  // back to back
  EXPECT_EQ(o.intervalMs, std::optional<int>(3000));

  // watch searches as search does where multicast is dropped.
  ASSERT_FALSE(Parse({"watch", "--broadcast"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kBroadcast);
  // watch takes --sweep with --bind, while --target with --sweep is refused.
  ASSERT_FALSE(Parse({"watch", "--sweep", "10.0.3.0/24", "--bind", "10.0.3.1"}, o));
  EXPECT_EQ(o.searchMode, SearchMode::kSweep);
  ASSERT_TRUE(o.sweepNetwork);
  EXPECT_EQ(NetworkText(*o.sweepNetwork), "10.0.3.0/24");
}

// Every option that takes a value takes it after '=' as well, to the same effect; that form
// carries a value that begins with -- (or holds '=').
std::string Summary(const CliOptions& o) {
  // Unset optionals print as "-", so a value present in one form and missing in the other shows up
  // in the string.
  auto address = [](const std::optional<AddressOctets>& a) {
    return a ? AddressString(*a) : std::string("-");
  };
  auto number = [](const std::optional<int>& n) { return n ? std::to_string(*n) : "-"; };
  // Every value-taking field is joined in a fixed order with '|', so one string comparison checks
  // them all.
  return o.address + "|" + o.newIp + "|" + o.newNetmask + "|" + o.newGateway + "|" +
         o.password.value_or("-") + "|" + o.user + "|" + number(o.waitMs) + "|" +
         number(o.listenMs) + "|" + number(o.intervalMs) + "|" + address(o.bindAddress) + "|" +
         address(o.targetAddress) + "|" +
         (o.sweepNetwork ? NetworkText(*o.sweepNetwork) : std::string("-"));
}

TEST(CliOptions, TakeEachValueAfterAnEqualsSign) {
  const struct {
    // The same line twice: values as separate arguments, and as --option=value.
    std::vector<const char*> spaced, joined;
  } pairs[] = {
      {{"search", "--bind", "10.0.0.1", "--timeout", "2.5"},
       {"search", "--bind=10.0.0.1", "--timeout=2.5"}},
      {{"search", "--target", "10.0.0.255"}, {"search", "--target=10.0.0.255"}},
      {{"search", "--sweep", "10.0.3.0/24"}, {"search", "--sweep=10.0.3.0/24"}},
      {{"watch", "--interval", "30"}, {"watch", "--interval=30"}},
      {{"static", "10.0.0.9", "--ip", "10.0.0.2", "--netmask", "255.0.0.0", "--gateway", "10.0.0.1",
        "--wait", "5", "--password", "pw"},
       {"static", "10.0.0.9", "--ip=10.0.0.2", "--netmask=255.0.0.0", "--gateway=10.0.0.1",
        "--wait=5", "--password=pw"}},
      {{"map", "Q:", "10.0.0.9", "music", "--user", "bob"},
       {"map", "Q:", "10.0.0.9", "music", "--user=bob"}},
  };
  for (const auto& pair : pairs) {
    // pair.joined[1] is the first argument after the command; it names the pair in a failure.
    SCOPED_TRACE(pair.joined[1]);
    // Two fresh objects, so neither form can inherit a value from the other.
    CliOptions spaced, joined;
    ASSERT_FALSE(Parse(pair.spaced, spaced));
    ASSERT_FALSE(Parse(pair.joined, joined));
    EXPECT_EQ(Summary(joined), Summary(spaced));
  }
  CliOptions o;
  // The split is at the first '=', so the value "--x=y" keeps both its leading dashes and its own
  // '='. The spaced form could not carry this value, since a value beginning with -- after an
  // option is refused.
  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--password=--x=y"}, o));
  EXPECT_EQ(o.password, std::optional<std::string>("--x=y"));
  // A single leading dash does not make "-secret" an option, whereas "-h" after --password is
  // refused in the table below.
  ASSERT_FALSE(Parse({"dhcp", "10.0.0.9", "--password", "-secret"}, o));  // one dash: a value
  EXPECT_EQ(o.password, std::optional<std::string>("-secret"));
  // An '=' in an operand, or in a value after its option, is part of it.
  CliOptions mapped;
  ASSERT_FALSE(Parse({"map", "Q:", "10.0.0.9", "a=b", "--user", "x=y"}, mapped));
  EXPECT_EQ(mapped.share, "a=b");
  EXPECT_EQ(mapped.user, "x=y");
}

// Seconds are rounded to the nearest millisecond: 1.005 is 1,005 ms although its double is a
// hair below, which a cut would make 1,004.
TEST(CliOptions, SecondsAreRoundedToTheMillisecond) {
  // Each --timeout value is paired with the milliseconds it must give. 2.9996 rounds up across a
  // whole second to 3,000, and 0.2004 rounds down to 200.
  const struct {
    const char* seconds;
    int milliseconds;
  } cases[] = {{"1.005", 1005},  {"4.35", 4350},  {"0.2", 200},   {"2.9996", 3000},
               {"1.0004", 1000}, {"600", 600000}, {"0.2004", 200}};
  for (const auto& c : cases) {
    CliOptions o;
    ASSERT_FALSE(Parse({"search", "--timeout", c.seconds}, o)) << c.seconds;
    EXPECT_EQ(o.listenMs, std::optional<int>(c.milliseconds)) << c.seconds;
  }
}

// watch never searches more often than one search takes: a shorter --interval is raised to that
// time, with one line for stderr that says so.
TEST(CliOptions, WatchRaisesAnIntervalShorterThanOneSearch) {
  const struct {
    std::vector<const char*> arguments;
    int intervalMs;
    // The lines the parse adds to o.warnings; empty when the interval is long enough.
    std::vector<std::string> warnings;
  } cases[] = {
      {{"watch", "--interval", "1"},
       1200,
       {"--interval 1 is shorter than one search: searching every 1.2 s"}},
      {{"watch", "--interval", "2.5", "--timeout", "3"},
       3000,
       {"--interval 2.5 is shorter than one search: searching every 3 s"}},
      {{"watch", "--timeout", "3", "--interval", "3"}, 3000, {}},
      {{"watch", "--interval", "1.2"}, 1200, {}},
  };
  // With no --timeout, one search is taken as 1.2 s, so --interval 1 is raised to 1,200 ms and 1.2
  // passes unchanged. With --timeout 3 the floor is 3,000 ms. The warning gives the raised time in
  // seconds.
  for (const auto& c : cases) {
    // arguments[2] is the --interval value or, in the back-to-back case, the --timeout value; it
    // labels a failure.
    SCOPED_TRACE(c.arguments[2]);
    CliOptions o;
    ASSERT_FALSE(Parse(c.arguments, o));
    EXPECT_EQ(o.intervalMs, std::optional<int>(c.intervalMs));
    EXPECT_EQ(o.warnings, c.warnings);
  }
}

// Wherever a command takes the adapter's address, it takes the adapter's identity instead; open
// then searches, so it takes the network options too.
TEST(CliOptions, TakeTheAdapterByItsIdentity) {
  // The identity may be written in lowercase or uppercase hex (AB in the shares line) and still
  // reads as the same six bytes.
  const std::array<uint8_t, 6> identity = {0x02, 0x00, 0x5e, 0x10, 0x00, 0xab};
  const std::vector<std::vector<const char*>> lines = {
      {"shares", "02:00:5e:10:00:AB"},
      {"dhcp", "02:00:5e:10:00:ab", "--password", "pw"},
      {"static", "02:00:5e:10:00:ab", "--ip", "10.0.0.2", "--netmask", "255.0.0.0", "--gateway",
       "10.0.0.1"},
      {"map", "Q:", "02:00:5e:10:00:ab", "music"},
      {"open", "02:00:5e:10:00:ab", "--target", "10.0.0.9", "--timeout", "2"},
  };
  // open by identity takes --target and --timeout, which open by address refuses with "open sends
  // nothing on the LAN", because open must then search.
  for (const auto& line : lines) {
    SCOPED_TRACE(line[0]);
    CliOptions o;
    ASSERT_FALSE(Parse(line, o));
    EXPECT_EQ(o.identity, identity);
    // An identity never fills the address as well.
    EXPECT_EQ(o.address, "");
  }
}

// The first line of the file without its line end, whatever the line end; refused as
// --password is when too long, and with the system's reason when it cannot be read.
TEST(CliOptions, PasswordFileGivesItsFirstLine) {
  // A file in the working directory, rewritten for each case and removed after the loop.
  const char* path = "cli_options_password.txt";
  const struct {
    const char* content;
    // The byte count to write, so the bytes after the zero in the fifth case are written too; the
    // first case's 20 include its \r\n and final \n.
    size_t size;
    std::optional<std::string> password;
    std::optional<std::string> error;
  } cases[] = {
      {"s3cret\r\nsecond line\n", 20, "s3cret", std::nullopt},
      {"s3cret\n", 7, "s3cret", std::nullopt},
      {"with space ", 11, "with space ", std::nullopt},
      {"", 0, "", std::nullopt},
      {"nul\0inside\n", 11, std::nullopt,
       "the password in 'cli_options_password.txt' holds a zero byte"},
      {"0123456789abcdef\n", 17, "0123456789abcdef", std::nullopt},
      {"0123456789abcdefg\n", 18, std::nullopt, "the password has more than 16 characters"},
      {"0123456789abcdefghij", 20, std::nullopt,
       "the first line of 'cli_options_password.txt' is longer than a password (16 characters)"},
      {"0123456789abcdef\r\n", 18, "0123456789abcdef", std::nullopt},
  };
  // The cases show that only the first line counts, ended by \n or \r\n, and a trailing space
  // stays. An empty file gives an empty password, and 16 characters pass. A 17-character line gets
  // --password's own message, while 20 bytes with no line end get the first-line message. A zero
  // byte is refused with the file named.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // Opened in binary so \r\n is written as it is and the file holds exactly size bytes.
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    // fwrite with an explicit size rather than a string call, so bytes after an embedded zero are
    // written as well.
    std::fwrite(c.content, 1, c.size, file);
    std::fclose(file);
    // dhcp and map read the file alike, so every case runs through both.
    for (const char* command : {"dhcp", "map"}) {
      CliOptions o;
      const auto error =
          command == std::string("dhcp")
              ? ParseAndReadPasswordFile({"dhcp", "10.0.0.9", "--password-file", path}, o)
              : ParseAndReadPasswordFile(
                    {"map", "Q:", "10.0.0.9", "music", "--password-file", path}, o);
      EXPECT_EQ(error, c.error) << command;
      // On a refusal the test makes no claim about o.password.
      if (!c.error) {
        EXPECT_EQ(o.password, c.password) << command;
      }
    }
  }
  // The file is gone from here on, so the read below must fail.
  std::remove(path);
  CliOptions o;
  ASSERT_FALSE(Parse({"static", "10.0.0.9", "--password-file", path, "--ip", "10.0.0.2",
                      "--netmask", "255.0.0.0", "--gateway", "10.0.0.1"},
                     o));  // the parser reads no file
  // Parsing alone succeeds and records the path although no file exists.
  EXPECT_EQ(o.passwordFile, std::optional<std::string>(path));
  const auto error =
      ParseAndReadPasswordFile({"static", "10.0.0.9", "--password-file", path, "--ip", "10.0.0.2",
                                "--netmask", "255.0.0.0", "--gateway", "10.0.0.1"},
                               o);
  ASSERT_TRUE(error);
  // Only the start is fixed; what follows the colon is the system's reason, which the test does
  // not pin down.
  EXPECT_EQ(error->rfind(std::string("cannot read the password file '") + path + "': ", 0), 0u)
      << *error;
}

// Seconds are read as written, in decimal, and rounded to the millisecond, half up.
TEST(CliOptions, ReadsSecondsToTheMillisecond) {
  struct Case {
    const char* seconds;
    int milliseconds;
  };
  // Read as decimal text, not as a double. 1.0005 is exactly half a millisecond above 1,000 and
  // rounds up to 1,001, while 1.00049 is below half and gives 1,000. A leading zero, a bare point
  // on either side, and trailing zeros are all accepted.
  const Case cases[] = {
      {"1.005", 1005}, {"1.0005", 1001},     {"1.00049", 1000}, {"2.9999", 3000},
      {".5", 500},     {"2.", 2000},         {"0600", 600000},  {"600.000000", 600000},
      {"0.2", 200},    {"1.23456789", 1235},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CliOptions o;
    ASSERT_FALSE(Parse({"search", "--timeout", c.seconds}, o));
    EXPECT_EQ(o.listenMs, std::optional<int>(c.milliseconds));
  }
  // Outside the range as written (though some would round into it), past any integer type, or
  // not plain decimal digits with an optional point.
  for (const char* seconds : {"600.0000001", "0.1999", "18446744073709551616.5", ".", "1e2", "+2",
                              " 2", "2 ", "0x10", "-1", "inf", "nan", "1.2.3", "1,5"}) {
    // The message repeats the text between quotes and names --timeout's range; 0.1999 is refused
    // although it would round to the 200 ms the range starts at.
    SCOPED_TRACE(seconds);
    CliOptions o;
    EXPECT_EQ(
        Parse({"search", "--timeout", seconds}, o),
        "--timeout '" + std::string(seconds) + "' is not a number of seconds from 0.2 to 600");
  }
  CliOptions o;
  // 599.9995 lies within 600 as written and rounds half up to exactly 600,000; 86400 s is the top
  // of --interval's range, 86,400,000 ms.
  ASSERT_FALSE(Parse({"watch", "--interval", "86400", "--timeout", "599.9995"}, o));
  EXPECT_EQ(o.intervalMs, std::optional<int>(86400000));
  EXPECT_EQ(o.listenMs, std::optional<int>(600000));
}

// ADDR as an address, an identity with colons or dashes, or a name; a name is no address.
TEST(CliOptions, TheAdapterByAddressIdentityOrName) {
  // A name exactly kAdapterNameArgumentBytes long is the longest accepted; one byte more is
  // refused.
  const std::string longest(kAdapterNameArgumentBytes, 'N');
  const struct {
    const char* text;
    const char* address;
    std::optional<std::array<uint8_t, 6>> identity;
    std::string name;
  } cases[] = {
      {"10.0.0.9", "10.0.0.9", std::nullopt, ""},
      {"02:00:5e:10:00:01", "", std::array<uint8_t, 6>{2, 0, 0x5e, 0x10, 0, 1}, ""},
      {"02-00-5E-10-00-01", "", std::array<uint8_t, 6>{2, 0, 0x5e, 0x10, 0, 1}, ""},
      {"NAS-STUDIO", "", std::nullopt, "NAS-STUDIO"},
      {"nas.local", "", std::nullopt, "nas.local"},
      {longest.c_str(), "", std::nullopt, longest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CliOptions o;
    // A dotted quad fills only address, six hex pairs joined by ':' or '-' fill only identity, and
    // any other text fills only name.
    ASSERT_EQ(Parse({"shares", c.text}, o), std::nullopt);
    EXPECT_EQ(o.address, c.address);
    EXPECT_EQ(o.identity, c.identity);
    EXPECT_EQ(o.name, c.name);
  }
  CliOptions o;
  // Only that a message comes back is checked here, not its words.
  EXPECT_NE(Parse({"shares", (longest + "N").c_str()}, o), std::nullopt);  // longer than a name
  // open by name accepts --timeout, unlike open by address, which refuses it among the lines
  // below.
  EXPECT_EQ(Parse({"open", "NAS-STUDIO", "--timeout", "2"}, o), std::nullopt);  // it searches
}

// Each line must be refused with exactly its message, which names the offending argument and,
// where it helps, what would be accepted.
TEST(CliOptions, RefusesBadCommandLinesSayingWhatIsWrong) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  // Misspelt commands and options draw a did-you-mean, but --times, three edits from --timeout,
  // draws none. A value-taking option followed by another option, or by -h, is missing its value.
  // Options a command does not take are unexpected. A --target or --sweep in the loopback,
  // this-network, multicast or reserved blocks is refused naming the block. Out-of-range seconds
  // quote the text as given.
  const Case cases[] = {
      {{}, "missing command"},
      {{"find"}, "unknown command 'find'"},
      {{"search", "10.0.0.9"}, "unexpected argument '10.0.0.9'"},
      {{"shares"}, "missing adapter address"},
      {{"shares", "10.0.0.300"}, "'10.0.0.300' is not an IPv4 address: each number is at most 255"},
      {{"shares", "010.1.1.1"},
       "'010.1.1.1' is not an IPv4 address: leading zeros are not allowed"},
      {{"shares", "1.2.3.09"}, "'1.2.3.09' is not an IPv4 address: leading zeros are not allowed"},
      {{"shares", ""},
       "'' is no adapter's address, identity or name: give its IPv4 address (such as 10.0.0.9), "
       "its identity (such as 02:00:5e:10:00:01) or its name, as search lists them"},
      {{"shares", "1.2.3"},
       "'1.2.3' is not an IPv4 address: it takes four numbers from 0 to 255 joined by dots"},
      {{"shares", "10.0.0.9", "10.0.0.8"}, "unexpected argument '10.0.0.8'"},
      {{"shares", "10.0.0.9", "--password", "x"}, "unexpected argument '--password'"},
      {{"dhcp", "10.0.0.9", "--password"}, "--password needs a value"},
      {{"dhcp", "10.0.0.9", "--password", "seventeen chars!!"},
       "the password has more than 16 characters"},
      {{"static", "10.0.0.9", "--ip", "10.0.0.2", "--netmask", "255.0.0.0"},
       "static needs --gateway"},
      {{"static", "10.0.0.9", "--gateway", "10.0.0.1"}, "static needs --ip and --netmask"},
      {{"static", "10.0.0.9", "--ip", "10.0.0.2"}, "static needs --netmask and --gateway"},
      {{"static", "10.0.0.9"}, "static needs --ip, --netmask and --gateway"},
      {{"static", "10.0.0.9", "--ip", "10.0.0.2", "--netmask", "--gateway", "10.0.0.1"},
       "--netmask needs a value before --gateway (a value that begins with -- is given as "
       "--netmask=VALUE)"},
      {{"static", "10.0.0.9", "--ip=10.0.0.2", "--netmask", "--gateway=10.0.0.1"},
       "--netmask needs a value before --gateway (a value that begins with -- is given as "
       "--netmask=VALUE)"},
      {{"dhcp", "10.0.0.9", "--password", "-h"},
       "--password needs a value before -h (a value that begins with -- is given as "
       "--password=VALUE)"},
      {{"search", "--json=yes"}, "--json takes no value"},
      {{"search", "--broadcast="}, "--broadcast takes no value"},
      {{"search", "--timeout="}, "--timeout '' is not a number of seconds from 0.2 to 600"},
      {{"search", "--bind=10.0.0.01"},
       "--bind '10.0.0.01' is not an IPv4 address: leading zeros are not allowed"},
      {{"search", "--verison"}, "unexpected argument '--verison': did you mean '--version'?"},
      {{"--verison"}, "unknown command '--verison': did you mean '--version'?"},
      {{"--hlep"}, "unknown command '--hlep': did you mean '--help'?"},
      {{"serh"}, "unknown command 'serh': did you mean 'search'?"},
      {{"dcootr"}, "unknown command 'dcootr': did you mean 'doctor'?"},
      {{"search", "--jsno=x"}, "unexpected argument '--jsno': did you mean '--json'?"},
      {{"search", "--tiemuot", "2"}, "unexpected argument '--tiemuot': did you mean '--timeout'?"},
      // Three edits from --timeout: too far to be its near miss.
      {{"search", "--times", "2"}, "unexpected argument '--times'"},
      // The last option of the table is a suggestion too.
      {{"map", "Q:", "10.0.0.9", "music", "--by-adress"},
       "unexpected argument '--by-adress': did you mean '--by-address'?"},
      {{"dhcp", "10.0.0.9", "--password", "x", "--password-file", "f"},
       "--password and --password-file exclude each other: give one of them"},
      {{"map", "Q:", "10.0.0.9", "music", "--password=x", "--password-file=f"},
       "--password and --password-file exclude each other: give one of them"},
      {{"dhcp", "10.0.0.9", "--ip", "10.0.0.2"}, "unexpected argument '--ip'"},
      {{"dhcp", "10.0.0.9", "--force"}, "unexpected argument '--force'"},
      {{"shares", "10.0.0.9", "--wait", "5"}, "unexpected argument '--wait'"},
      {{"dhcp", "10.0.0.9", "--wait", "0.5"},
       "--wait '0.5' is not a number of seconds from 1 to 600"},
      {{"dhcp", "10.0.0.9", "--wait"}, "--wait needs a value"},
      {{"static", "10.0.0.9", "--wiat", "5"},
       "unexpected argument '--wiat': did you mean '--wait'?"},
      {{"search", "--bind"}, "--bind needs a value"},
      {{"search", "--bind", "10.0.0"},
       "--bind '10.0.0' is not an IPv4 address: it takes four numbers from 0 to 255 joined by "
       "dots"},
      {{"search", "--target", "group"},
       "--target 'group' is not an IPv4 address: it takes four numbers from 0 to 255 joined by "
       "dots"},
      {{"open", "02:00:5e:10:00:ab", "--target", "127.0.0.1"},
       "--target 127.0.0.1 lies in 127.0.0.0/8 (loopback): requests go to an adapter's address "
       "or a subnet's broadcast address"},
      {{"search", "--target", "0.0.0.0"},
       "--target 0.0.0.0 lies in 0.0.0.0/8 (this network): requests go to an adapter's address "
       "or a subnet's broadcast address"},
      {{"search", "--target", "239.1.2.3"},
       "--target 239.1.2.3 lies in 224.0.0.0/4 (multicast): requests go to an adapter's address "
       "or a subnet's broadcast address"},
      {{"dhcp", "10.0.0.9", "--target", "255.255.255.255"},
       "--target 255.255.255.255 lies in 240.0.0.0/4 (reserved): requests go to an adapter's "
       "address or a subnet's broadcast address"},
      {{"search", "--timeout", "0.1"},
       "--timeout '0.1' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", "601"},
       "--timeout '601' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", "2s"}, "--timeout '2s' is not a number of seconds from 0.2 to 600"},
      {{"search", "--timeout", ""}, "--timeout '' is not a number of seconds from 0.2 to 600"},
      {{"search", "--all-interfaces", "--bind", "10.0.0.1"},
       "--all-interfaces and --bind exclude each other"},
      {{"shares", "10.0.0.9", "--all-interfaces"}, "unexpected argument '--all-interfaces'"},
      {{"shares", "10.0.0.9", "--password-file", "f"}, "unexpected argument '--password-file'"},
      {{"dhcp", "10.0.0.9", "--password-file"}, "--password-file needs a value"},
      {{"map", "Q:", "10.0.0.9"}, "map needs DRIVE ADDR SHARE"},
      {{"map", "QR", "10.0.0.9", "music"}, "'QR' is not a drive letter"},
      {{"map", "Q:x", "10.0.0.9", "music"}, "'Q:x' is not a drive letter"},
      {{"map", "10.0.0.9", "Q:", "music"}, "'10.0.0.9' is not a drive letter"},
      {{"map", "Q:", "", "music"},
       "'' is no adapter's address, identity or name: give its IPv4 address (such as 10.0.0.9), "
       "its identity (such as 02:00:5e:10:00:01) or its name, as search lists them"},
      {{"map", "Q:", "10.0.0.9", "music", "extra"}, "unexpected argument 'extra'"},
      {{"map", "Q:", "10.0.0.9", "music", "--user", "seventeen chars!!"},
       "the user name has more than 16 characters"},
      {{"map", "Q:", "10.0.0.9", "music", "--password", "seventeen chars!!"},
       "the password has more than 16 characters"},
      {{"unmap"}, "missing drive letter"},
      {{"unmap", "1:"}, "'1:' is not a drive letter"},
      {{"unmap", "Q:", "--password", "x"}, "unexpected argument '--password'"},
      {{"unmap", "Q:", "--bind", "10.0.0.1"},
       "unmap sends nothing on the LAN: no --bind, --target or --timeout"},
      {{"drives", "Q:"}, "unexpected argument 'Q:'"},
      {{"drives", "--timeout", "2"},
       "drives sends nothing on the LAN: no --bind, --target or --timeout"},
      {{"open"}, "missing adapter address"},
      {{"open", "10.0.0.9", "--user", "bob"}, "unexpected argument '--user'"},
      {{"shares", "10.0.0.9", "--by-address"}, "unexpected argument '--by-address'"},
      {{"open", "10.0.0.9", "--target", "10.0.0.9"},
       "open sends nothing on the LAN: no --bind, --target or --timeout"},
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
      {{"search", "--sweep", "224.0.0.0/30"},
       "--sweep 224.0.0.0/30 lies in 224.0.0.0/4 (multicast): a sweep sends only to unicast host "
       "addresses"},
      {{"search", "--sweep", "239.255.0.0/16"},
       "--sweep 239.255.0.0/16 lies in 224.0.0.0/4 (multicast): a sweep sends only to unicast "
       "host addresses"},
      {{"search", "--sweep", "127.0.0.0/30"},
       "--sweep 127.0.0.0/30 lies in 127.0.0.0/8 (loopback): a sweep sends only to unicast host "
       "addresses"},
      {{"search", "--sweep", "0.0.1.0/24"},
       "--sweep 0.0.1.0/24 lies in 0.0.0.0/8 (this network): a sweep sends only to unicast host "
       "addresses"},
      {{"search", "--sweep", "255.255.255.255/32"},
       "--sweep 255.255.255.255/32 lies in 240.0.0.0/4 (reserved): a sweep sends only to unicast "
       "host addresses"},
      {{"open", "010.010.010.010"},
       "'010.010.010.010' is not an IPv4 address: leading zeros are not allowed"},
      {{"search", "--bind", "10.0.0.01"},
       "--bind '10.0.0.01' is not an IPv4 address: leading zeros are not allowed"},
      {{"search", "--sweep", "010.0.0.0/24"},
       "--sweep '010.0.0.0/24' is not a network such as 10.0.3.0/24: leading zeros are not "
       "allowed"},
      {{"doctor", "--bind", "10.0.0.1"},
       "doctor searches from every interface: it takes no --bind or --target"},
      {{"doctor", "--broadcast"}, "unexpected argument '--broadcast'"},
      {{"serach"}, "unknown command 'serach': did you mean 'search'?"},
      {{"mpa", "Q:"}, "unknown command 'mpa': did you mean 'map'?"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"search", "--jsn"}, "unexpected argument '--jsn': did you mean '--json'?"},
      {{"dhcp", "10.0.0.9", "--pasword", "x"},
       "unexpected argument '--pasword': did you mean '--password'?"},
      {{"search", "--timeout", "600.01"},
       "--timeout '600.01' is not a number of seconds from 0.2 to 600"},
      {{"watch", "--interval", "86400.001"},
       "--interval '86400.001' is not a number of seconds from 1 to 86400"},
      {{"dhcp", "10.0.0.9", "--wait", "0.9999"},
       "--wait '0.9999' is not a number of seconds from 1 to 600"},
      {{"shares", "02:00:5e:10:00"},
       "'02:00:5e:10:00' is not an identity such as 02:00:5e:10:00:01"},
      {{"map", "Q:", "02-00:5e:10:00:01", "music"},
       "'02-00:5e:10:00:01' is not an identity such as 02:00:5e:10:00:01"},
      {{"dhcp", "10.0.0.9:80"}, "'10.0.0.9:80' is not an identity such as 02:00:5e:10:00:01"},
      {{"watch", "10.0.0.9"}, "unexpected argument '10.0.0.9'"},
      {{"watch", "--all-interfaces"}, "unexpected argument '--all-interfaces'"},
      {{"watch", "--sweep", "--target", "10.0.0.9"},
       "--broadcast and --sweep take neither --all-interfaces nor --target"},
      {{"watch", "--broadcast", "--sweep"}, "--broadcast and --sweep exclude each other"},
      {{"search", "--interval", "5"}, "unexpected argument '--interval'"},
      {{"watch", "--interval", "0.5"},
       "--interval '0.5' is not a number of seconds from 1 to 86400"},
      {{"watch", "--intervall", "5"},
       "unexpected argument '--intervall': did you mean '--interval'?"},
      {{"wacth"}, "unknown command 'wacth': did you mean 'watch'?"},
  };
  // The arguments are joined after the program name for the trace, so a failure shows the command
  // line as typed.
  for (const Case& c : cases) {
    std::string commandLine;
    for (const char* argument : c.arguments) commandLine += std::string(" ") + argument;
    SCOPED_TRACE("dunmere-cli" + commandLine);
    CliOptions o;
    // Compared as optional strings, so a line that parses with no error fails here as well.
    EXPECT_EQ(Parse(c.arguments, o), std::optional<std::string>(c.message));
  }
}

}  // namespace
