// The drive jobs of dunmere-cli on the in-memory drive system and a scripted LAN: natively, and
// under Wine in the Windows tree.
#include "cli/command_line/command_line_parser.h"
#include "cli/run_command.h"
#include "cli/session/session.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/drive_jobs/map_failure_advice.h"
#include "drives/mapped_drive_table.h"
#include "memory_drive_system.h"
#include "tests/cli/captured_stream.h"
#include "tests/cli/no_adapter_lines.h"
#include "tests/cli/search_end.h"
#include "tests/drives/fixed_version.h"
#include "tests/net/link_fixture.h"
#include "tests/support/seam_guard.h"

namespace {

using Kind = DriveCall::Kind;

// TypePassword takes answers from the front of this list and erases each one it uses, so a case
// lists its typed passwords in the order the prompts come.
std::vector<std::string> typedPasswords;  // what the prompt answers, in order
// Counts every call to TypePassword, including calls that find no answer left, so a case can check
// how many times the user was asked.
int prompts = 0;
// Each address RecordPage was handed, in call order; a test that opens nothing expects it to stay
// empty.
std::vector<std::string> openedPages;
// RecordPage returns this text, so empty means the opener succeeded; setting it makes open fail
// with status 1 and print "cannot open <url>: <text>".
std::string openFailure;
// Every config OpenEndpoint saw. Its size shows whether a command opened the UDP endpoint at all,
// and its entries show the network options used, such as targetAddress.
std::vector<EndpointConfig> openings;

// With no answer left it returns nullopt, which the "XP, no terminal" case uses to stand for a
// user who cannot be asked. The prompt text is not looked at.
std::optional<std::string> TypePassword(const char*) {
  ++prompts;
  if (typedPasswords.empty()) return std::nullopt;
  const std::string typed = typedPasswords.front();
  typedPasswords.erase(typedPasswords.begin());
  return typed;
}
// Records the config and reports no failure, so every search in these tests gets a working
// endpoint from the fixture.
EndpointOpening OpenEndpoint(const EndpointConfig& config) {
  openings.push_back(config);
  return {LinkTest::EndpointFor(config), {}};
}
// The endpoint comes back with a kBindPort failure; map then stops with status 3 before any letter
// is changed.
EndpointOpening RefuseEndpoint(const EndpointConfig& config) {
  return {LinkTest::EndpointFor(config),
          {EndpointStep::kBindPort, 98, "bind to port 13579 failed: Address already in use"}};
}
// The default host has no local interfaces, so subnet checks find no subnet of this host.
std::vector<LocalInterface> NoInterfaces() {
  return {};
}
// The subnets that open's tests give this host.
std::vector<LocalInterface> localSubnets;
// Returns a copy of localSubnets, so a case must set the global before Run for the command to see
// it.
std::vector<LocalInterface> LocalSubnets() {
  return localSubnets;
}
std::optional<AddressOctets> NoRoute(const AddressOctets&) {
  return std::nullopt;
}
// The page's address is recorded even when openFailure makes the opening fail.
std::string RecordPage(const char* adapterIp) {
  openedPages.push_back(adapterIp);
  return openFailure;
}

// The default query answers Release(2, 5, 1); the prompt cases pair (2, 5, 1) with XP and (2, 4,
// 0) with NT 4.
PlatformVersion Release(uint32_t platformId, uint32_t major, uint32_t minor) {
  return {platformId, major, minor, 0};
}

// The free functions above share globals, so each test starts by resetting them, and resets the
// mapped drive table on entry and exit so that no mapping carries over to the next test.
class DriveJobTest : public LinkTest {
 protected:
  DriveJobTest() {
    ResetMappedDriveTable();
    typedPasswords.clear();
    prompts = 0;
    openedPages.clear();
    openFailure.clear();
    openings.clear();
  }
  ~DriveJobTest() override { ResetMappedDriveTable(); }

  void AdapterAnswersTheSearch(const char* name = "NAS-STUDIO") {
    link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(192, 168, 0, 10), name));
    QueueSearchEnd(link);
  }

  // Prepends the program name, parses, and runs with the captured streams. out and err collect
  // text across all Runs of a test, so later checks see every earlier command's output too.
  int Run(const std::vector<const char*>& arguments, bool hasNetworkDrives = true) {
    std::vector<const char*> argv = {"dunmere-cli"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    CliOptions options;
    const auto error = ParseCommandLine(int(argv.size()), argv.data(), options);
    // EXPECT rather than ASSERT because this helper returns a value; a parse error yields -1
    // instead, which no test expects.
    EXPECT_EQ(error, std::nullopt);
    if (error) return -1;
    // Set on every call because platform lives for the whole test and a previous Run may have
    // turned network drives off.
    platform.host.hasNetworkDrives = hasNetworkDrives;
    return RunCommand(options, platform, out.file(), err.file());
  }

  // The cancels and additions of connections, as "cancel Q:" and "add Q: \\x\y user/password".
  std::vector<std::string> ConnectionChanges() const { return ChangesOf(drives); }
  // Keeps only cancels and adds in call order, checking on the way that every change is remembered
  // for later logons and that no cancel is forced. An unset user or password shows as "(null)";
  // empty strings show as nothing, so an add with empty user and password reads "add Q:
  // \\NAS-STUDIO\music /".
  static std::vector<std::string> ChangesOf(const MemoryDriveSystem& system) {
    std::vector<std::string> changes;
    for (const DriveCall& call : system.Calls()) {
      if (call.kind == Kind::kCancelConnection) {
        EXPECT_EQ(call.flags, kConnectUpdateProfile);
        EXPECT_FALSE(call.force);
        changes.push_back("cancel " + call.name);
      } else if (call.kind == Kind::kAddConnection) {
        EXPECT_EQ(call.flags, kConnectUpdateProfile);  // remembered for later logons
        changes.push_back("add " + call.name + " " + call.remoteName + " " +
                          call.userName.value_or("(null)") + "/" +
                          call.password.value_or("(null)"));
      }
    }
    return changes;
  }

  // The defaults every test starts from; single tests replace members, such as the endpoint opener
  // or the interface list.
  static CliPlatform Platform() {
    CliPlatform platform;
    platform.endpoint.open = OpenEndpoint;
    platform.host.interfaces = NoInterfaces;
    platform.host.routeSource = NoRoute;
    platform.host.hasNetworkDrives = true;
    platform.user.promptPassword = TypePassword;
    platform.user.openWebPage = RecordPage;
    return platform;
  }

  MemoryDriveSystem drives;
  // Installs drives through SetActiveDriveSystem; looped cases install their own MemoryDriveSystem
  // with a nested guard, so their calls land in that local system and not in drives.
  SeamGuard<DriveSystem*> installed{SetActiveDriveSystem, &drives};
  SeamGuard<VersionQuery> release{SetVersionQuery, AnswerVersion(Release(2, 5, 1))};  // XP
  CliPlatform platform = Platform();
  // Shared by all Runs of a test; looped cases use their own CapturedStream objects to see only
  // one run's text.
  CapturedStream out, err;
};

using Changes = std::vector<std::string>;  // as ConnectionChanges() gives them

// The letter is typed as "q" and reported as "Q:"; the old connection is cancelled before the new
// one is added, and the given user and password go with the add unchanged.
TEST_F(DriveJobTest, MapsTheShareByTheAdapterNameAfterCancellingTheLetter) {
  drives.Connect('Q', "\\\\OLD\\backup");
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run({"map", "q", "192.168.0.10", "music", "--user", "bob", "--password", "pw"}), 0);
  EXPECT_EQ(out.Text(), "Successfully mapped drive. Q: is \\\\NAS-STUDIO\\music.\n");
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(ConnectionChanges(), (Changes{"cancel Q:", "add Q: \\\\NAS-STUDIO\\music bob/pw"}));
  EXPECT_EQ(drives.ConnectionOf('Q'), "\\\\NAS-STUDIO\\music");
  EXPECT_EQ(prompts, 0);
  // One search sends three datagrams; later tests count searches by multiples of three.
  EXPECT_EQ(link.sent.size(), 3u);  // the search, nothing else on the LAN
  ASSERT_EQ(openings.size(), 1u);
}

// Without a password the release decides, as in the window: XP tries the empty password and
// asks after a refusal, NT 4 asks first. With one (given or from a file) one attempt is made.
TEST_F(DriveJobTest, PromptsAsTheReleaseAsksUnlessAPasswordIsGiven) {
  // status is RunCommand's result, changes the cancels and adds as ChangesOf gives them, prompts
  // how often TypePassword was called.
  const struct {
    const char* name;
    PlatformVersion release;
    std::vector<const char*> passwordArguments;
    std::vector<std::string> typed;
    int status;
    Changes changes;
    int prompts;
  } cases[] = {
      {"XP, typed after a refusal",
       Release(2, 5, 1),
       {},
       {"secret"},
       0,
       {"cancel Q:", "add Q: \\\\NAS-STUDIO\\music /", "add Q: \\\\NAS-STUDIO\\music /secret"},
       1},
      {"NT 4, typed first",
       Release(2, 4, 0),
       {},
       {"secret"},
       0,
       {"cancel Q:", "add Q: \\\\NAS-STUDIO\\music /secret"},
       1},
      {"XP, no terminal",
       Release(2, 5, 1),
       {},
       {},
       1,
       {"cancel Q:", "add Q: \\\\NAS-STUDIO\\music /", "add Q: \\\\NAS-STUDIO\\music /"},
       1},
      {"NT 4, given wrong",
       Release(2, 4, 0),
       {"--password", "guess"},
       {"secret"},
       1,
       {"cancel Q:", "add Q: \\\\NAS-STUDIO\\music /guess"},
       0},
      {"XP, given right",
       Release(2, 5, 1),
       {"--password", "secret"},
       {},
       0,
       {"cancel Q:", "add Q: \\\\NAS-STUDIO\\music /secret"},
       0},
  };
  // Each case gets its own drive system and version answer, so the fixture's drives and XP default
  // are left untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDriveSystem local;
    SeamGuard<DriveSystem*> system(SetActiveDriveSystem, &local);
    SeamGuard<VersionQuery> version(SetVersionQuery, AnswerVersion(c.release));
    // Only the password "secret" with an empty user is accepted. Traced for XP without a password:
    // the first add with an empty password is refused, the prompt yields "secret", and the second
    // add succeeds, giving three changes and one prompt.
    local.RequireCredentials("", "secret");
    typedPasswords = c.typed;
    prompts = 0;
    // The fixture's link is reused for every case, so each one queues its own search reply.
    AdapterAnswersTheSearch();
    CapturedStream caseOut, caseErr;
    std::vector<const char*> argv = {"dunmere-cli", "map", "Q:", "192.168.0.10", "music"};
    argv.insert(argv.end(), c.passwordArguments.begin(), c.passwordArguments.end());
    CliOptions options;
    ASSERT_EQ(ParseCommandLine(int(argv.size()), argv.data(), options), std::nullopt);
    EXPECT_EQ(RunCommand(options, platform, caseOut.file(), caseErr.file()), c.status);
    EXPECT_EQ(ChangesOf(local), c.changes);
    EXPECT_EQ(prompts, c.prompts);
    // A refusal gives system error 1326 and a hint naming --user and --password-file.
    EXPECT_EQ(caseErr.Text(),
              c.status == 0 ? ""
                            : "dunmere-cli: Failed to map drive. Q: to \\\\NAS-STUDIO\\music "
                              "(system error 1326): the adapter "
                              "refused the user name or the password\n"
                              "dunmere-cli: give the share's user with --user and its password "
                              "with --password-file (or type it when asked)\n");
  }
}

// Every NetBIOS computer name maps as the window maps it, the old connection cancelled first;
// a host's DNS name or address, or a name that leads elsewhere, is refused before anything is
// cancelled, with the way to map the adapter by the address the search found.
TEST_F(DriveJobTest, MapTakesEveryNetBiosNameAndRefusesNamesOfOtherHosts) {
  // The first five are taken although they hold '$', '#', parentheses, a space or a byte above
  // 127. Refused: names with dots, an address, "NAS-STUDIO-01234" (16 bytes, one past the 15
  // allowed) and a name holding '@'.
  const struct {
    const char* name;
    bool mapped;
  } cases[] = {
      {"NAS$", true},          {"DISK#1", true},
      {"(NAS)", true},         {"MY NAS", true},
      {"B\xDCRO", true},       {"evil.example.com", false},
      {"203.0.113.7", false},  {"NAS-STUDIO-01234", false},
      {"evil@SSL@443", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDriveSystem local;
    SeamGuard<DriveSystem*> system(SetActiveDriveSystem, &local);
    // Q starts mapped so a refused name can be shown to leave the old connection in place.
    local.Connect('Q', "\\\\OLD\\backup");
    AdapterAnswersTheSearch(c.name);
    CapturedStream caseOut, caseErr;
    CliOptions options;
    const char* argv[] = {"dunmere-cli", "map", "Q:", "192.168.0.10", "music", "--password", "pw"};
    ASSERT_EQ(ParseCommandLine(7, argv, options), std::nullopt);
    // What the name would map to; the refusal quotes it so the user sees the path that was
    // rejected.
    const std::string remote = std::string("\\\\") + c.name + "\\music";
    if (c.mapped) {
      EXPECT_EQ(RunCommand(options, platform, caseOut.file(), caseErr.file()), 0);
      EXPECT_EQ(ChangesOf(local), (Changes{"cancel Q:", "add Q: " + remote + " /pw"}));
      EXPECT_EQ(caseErr.Text(), "");
    } else {
      EXPECT_EQ(RunCommand(options, platform, caseOut.file(), caseErr.file()), 1);
      // A refused name is caught before anything is cancelled, so no change at all is made.
      EXPECT_EQ(ChangesOf(local), Changes{});
      EXPECT_EQ(local.ConnectionOf('Q'), "\\\\OLD\\backup");
      EXPECT_EQ(caseErr.Text(),
                "dunmere-cli: not mapped: the adapter's name is no NetBIOS name (1 to 15 bytes, "
                "none of . \\ / : * ? \" < > | @ or a control byte): " +
                    remote + " (--by-address maps \\\\192.168.0.10\\music instead)\n");
    }
  }
}

// A failed mapping keeps the window's text and the code, and says why and what to do: in text on
// two lines, with --json as members of the error object. Where the table has no words, the
// system's are shown (the provider's for the extended error), escaped in text.
TEST_F(DriveJobTest, AFailedMappingSaysWhyAndWhatToDo) {
  drives.SetProviderErrorText("Adapter says\x1b[2J no");
  drives.SetErrorText(59, "An unexpected network error occurred.");
  // kErrorBadNetPath is reported as system error 53; mapping by name, the reason includes name
  // resolution and the hint points to --by-address.
  drives.FailConnections(kErrorBadNetPath);
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run({"map", "Q:", "192.168.0.10", "music", "--password", "pw"}), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: Failed to map drive. Q: to \\\\NAS-STUDIO\\music (system error 53): the "
            "network path was not "
            "found: the name NAS-STUDIO did not resolve, the adapter's SMB ports (445, 139) did "
            "not answer, or this host's SMB 1.0 client is missing\n"
            "dunmere-cli: dunmere-cli doctor checks the name, the adapter's SMB ports and this "
            "host's SMB 1.0 client; where the name does not resolve, --by-address maps by the "
            "adapter's address\n");

  // Error 1208 takes its words from the provider's text, 59 from the system's text set above since
  // the table has none, and 1272 from the table.
  const struct {
    uint32_t code;
    const char* errorLine;
    const char* jsonReason;
  } cases[] = {
      {kErrorExtendedError,
       "dunmere-cli: Failed to map drive. Q: to \\\\NAS-STUDIO\\music (system error 1208): the "
       "network provider refused: "
       "Adapter says\\x1b[2J no",
       "the network provider refused: Adapter says\\u001b[2J no"},
      {59,
       "dunmere-cli: Failed to map drive. Q: to \\\\NAS-STUDIO\\music (system error 59): An "
       "unexpected network error occurred.",
       "An unexpected network error occurred."},
      {kErrorGuestLogonBlocked,
       "dunmere-cli: Failed to map drive. Q: to \\\\NAS-STUDIO\\music (system error 1272): this "
       "host's security policy blocks "
       "guest logons without a password",
       "this host's security policy blocks guest logons without a password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The same drives object is reused: each FailConnections call replaces the code the previous
    // case set.
    drives.FailConnections(c.code);
    AdapterAnswersTheSearch();
    CapturedStream caseOut, caseErr;
    CliOptions options;
    const char* argv[] = {"dunmere-cli", "map",        "Q:", "192.168.0.10",
                          "music",       "--password", "pw", "--json"};
    ASSERT_EQ(ParseCommandLine(8, argv, options), std::nullopt);
    EXPECT_EQ(RunCommand(options, platform, caseOut.file(), caseErr.file()), 1);
    const std::string errorLine = std::string(c.errorLine);
    // Only the first line of stderr is compared; the hint line that follows differs per code.
    EXPECT_EQ(caseErr.Text().substr(0, errorLine.size() + 1), errorLine + "\n");
    const std::string json = caseOut.Text();
    // rfind at position 0 checks that the JSON starts with the error member.
    EXPECT_EQ(json.rfind("{\"error\": \"", 0), 0u) << json;
    EXPECT_NE(
        json.find(", \"status\": 1, \"kind\": \"system\", \"code\": " + std::to_string(c.code) +
                  ", \"reason\": \"" + c.jsonReason + "\", \"hint\": \""),
        std::string::npos)
        << json;
    // The path it tried, so that a user sees whether the name or the address was used.
    EXPECT_NE(json.find("{\"error\": \"dunmere-cli: Failed to map drive. Q: to "
                        "\\\\\\\\NAS-STUDIO\\\\music (system error "),
              std::string::npos)
        << json;
  }
  // After all those failures no connection exists at Q.
  EXPECT_EQ(drives.ConnectionOf('Q'), std::nullopt);
}

// --by-address maps \\ADDRESS\SHARE at the address the search found, by address or identity,
// whatever the adapter's name; the share's name is checked as ever.
TEST_F(DriveJobTest, ByAddressMapsTheAddressTheSearchFound) {
  // The adapter answers with a DNS name that map by name refuses; --by-address ignores the name
  // and maps the address the search found.
  drives.Connect('Q', "\\\\OLD\\backup");
  AdapterAnswersTheSearch("evil.example.com");
  EXPECT_EQ(Run({"map", "Q:", "a0:a1:a2:a3:a4:a5", "music", "--by-address", "--password", "pw"}),
            0);
  EXPECT_EQ(out.Text(), "Successfully mapped drive. Q: is \\\\192.168.0.10\\music.\n");
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run({"map", "R:", "192.168.0.10", "docs", "--by-address", "--password", "pw"}), 0);
  // R had no connection, yet a cancel is still sent for it before the add.
  EXPECT_EQ(ConnectionChanges(), (Changes{"cancel Q:", "add Q: \\\\192.168.0.10\\music /pw",
                                          "cancel R:", "add R: \\\\192.168.0.10\\docs /pw"}));

  AdapterAnswersTheSearch();
  // The share name "a/b" holds '/', so nothing is mapped at S.
  EXPECT_EQ(Run({"map", "S:", "192.168.0.10", "a/b", "--by-address", "--password", "pw"}), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: not mapped: the share's name holds '\\', '/', ':' or a control byte: "
            "\\\\192.168.0.10\\a/b\n");
  EXPECT_EQ(drives.ConnectionOf('S'), std::nullopt);

  // A failure by address blames no name resolution.
  drives.FailConnections(kErrorBadNetPath);
  // No password and the XP default: the connection still fails with 53, and the reason and hint
  // leave out name resolution and --by-address.
  AdapterAnswersTheSearch();
  CapturedStream failedErr;
  CliOptions options;
  const char* argv[] = {"dunmere-cli", "map", "T:", "192.168.0.10", "music", "--by-address"};
  ASSERT_EQ(ParseCommandLine(6, argv, options), std::nullopt);
  EXPECT_EQ(RunCommand(options, platform, out.file(), failedErr.file()), 1);
  EXPECT_EQ(failedErr.Text(),
            "dunmere-cli: Failed to map drive. T: to \\\\192.168.0.10\\music (system error 53): "
            "the network path was not "
            "found: the adapter's SMB ports (445, 139) did not answer, or this host's SMB 1.0 "
            "client is missing\n"
            "dunmere-cli: dunmere-cli doctor checks the name, the adapter's SMB ports and this "
            "host's SMB 1.0 client\n");
}

// unmap refuses them as well, before the system is asked to remove anything.
TEST_F(DriveJobTest, MapRefusesLettersTheWindowNeverOffersBeforeSendingAnything) {
  // E is a CD-ROM drive and C already holds a network share; C is refused anyway because A: to C:
  // are never offered.
  drives.SetDriveType('E', kDriveCdRom);
  drives.Connect('C', "\\\\SERVER\\system");
  for (const char* command : {"map", "unmap"})
    for (const char* letter : {"C:", "A", "E:"}) {
      SCOPED_TRACE(std::string(command) + " " + letter);
      CapturedStream caseErr;
      CliOptions options;
      const char* argv[] = {"dunmere-cli", command, letter, "192.168.0.10", "music"};
      // unmap takes only the letter, so it is handed the first three arguments of the same list.
      ASSERT_EQ(ParseCommandLine(command == std::string("map") ? 5 : 3, argv, options),
                std::nullopt);
      // Each refusal returns 2, and none of them sends a datagram, opens an endpoint or changes a
      // connection.
      EXPECT_EQ(RunCommand(options, platform, out.file(), caseErr.file()), 2);
      EXPECT_EQ(caseErr.Text(),
                "dunmere-cli: " + options.drive +
                    " is not a letter for a network drive (A: to C: and local disks "
                    "are not)\n");
    }
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(openings.empty());
  EXPECT_EQ(ConnectionChanges(), Changes{});
}

TEST_F(DriveJobTest, MapWithoutTheAdapterOrItsEndpointChangesNoLetter) {
  drives.Connect('Q', "\\\\OLD\\backup");
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run({"map", "Q:", "192.168.0.11", "music", "--password", "pw"}), 1);
  EXPECT_EQ(err.Text(), NoAdapterAtLines("192.168.0.11"));

  // With the endpoint refused, map returns 3 before any search, so no reply needs to be queued.
  platform.endpoint.open = RefuseEndpoint;
  CapturedStream endpointErr;
  CliOptions options;
  const char* argv[] = {"dunmere-cli", "map", "Q:", "192.168.0.10", "music"};
  ASSERT_EQ(ParseCommandLine(5, argv, options), std::nullopt);
  EXPECT_EQ(RunCommand(options, platform, out.file(), endpointErr.file()), 3);
  EXPECT_EQ(endpointErr.Text(),
            "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address "
            "already in use\n");

  // Neither failure cancelled Q's old connection.
  EXPECT_EQ(ConnectionChanges(), Changes{});
  EXPECT_EQ(drives.ConnectionOf('Q'), "\\\\OLD\\backup");
  EXPECT_EQ(out.Text(), "");
}

TEST_F(DriveJobTest, UnmapReportsTheSystemErrorTheWindowDoesNotShow) {
  drives.Connect('G', "\\\\NAS\\music");
  drives.Connect('H', "\\\\NAS\\video");
  drives.FailCancel('H', kErrorOpenFiles);
  // A lowercase letter is accepted; success prints the fixed text "Umount Disk OK!".
  EXPECT_EQ(Run({"unmap", "g:"}), 0);
  EXPECT_EQ(out.Text(), "Umount Disk OK!\n");
  EXPECT_EQ(drives.ConnectionOf('G'), std::nullopt);

  // With --json the error object goes to stdout while the same error is still written to stderr as
  // text.
  EXPECT_EQ(Run({"unmap", "H", "--json"}), 1);
  // K has no connection, yet a cancel is still sent; the failure comes back as system error 2250.
  EXPECT_EQ(Run({"unmap", "K:"}), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: Unable to disconnect this drive. (system error 2401): files or folders "
            "on the drive are open\n"
            "dunmere-cli: close what uses them, then unmap again\n"
            "dunmere-cli: Unable to disconnect this drive. (system error 2250): no network drive "
            "is mapped at this letter\n"
            "dunmere-cli: dunmere-cli drives lists the mapped letters\n");
  EXPECT_EQ(out.Text(),
            "Umount Disk OK!\n"
            "{\"error\": \"dunmere-cli: Unable to disconnect this drive. (system error 2401): "
            "files or folders on the drive are open\", \"status\": 1, \"kind\": \"system\", "
            "\"code\": 2401, \"reason\": \"files or folders on the drive are open\", \"hint\": "
            "\"close what uses them, then unmap again\"}\n");
  // A failed cancel leaves H's connection in place.
  EXPECT_EQ(drives.ConnectionOf('H'), "\\\\NAS\\video");
  EXPECT_EQ(ConnectionChanges(), (Changes{"cancel G:", "cancel H:", "cancel K:"}));
  // unmap neither searches nor opens an endpoint.
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(openings.empty());
}

TEST_F(DriveJobTest, DrivesListsTheMappedLettersAsTextAndJson) {
  drives.Connect('E', "\\\\NAS\\music");
  drives.Connect('Z', "\\\\10.0.0.9\\back\"up");
  // F is left out of both listings; the quote in Z's share is escaped only in the JSON.
  drives.Connect('F', "\\\\broken");  // no share part: not a mapping
  EXPECT_EQ(Run({"drives"}), 0);
  EXPECT_EQ(Run({"drives", "--json"}), 0);
  EXPECT_EQ(out.Text(),
            "E:\t\\\\NAS\\music\n"
            "Z:\t\\\\10.0.0.9\\back\"up\n"
            "[{\"drive\": \"E:\", \"server\": \"NAS\", \"share\": \"music\"}, "
            "{\"drive\": \"Z:\", \"server\": \"10.0.0.9\", \"share\": \"back\\\"up\"}]\n");

  // ClearCalls drops the recorded calls; the connections stay for the failing queries below.
  drives.ClearCalls();
  drives.FailConnectionQuery('E', kErrorNoNetwork);
  drives.FailConnectionQuery('Z', kErrorNoNetwork);
  CapturedStream none;
  CliOptions options;
  const char* argv[] = {"dunmere-cli", "drives", "--json"};
  ASSERT_EQ(ParseCommandLine(3, argv, options), std::nullopt);
  // Without a network the letters tell nothing: the list fails, saying why.
  EXPECT_EQ(RunCommand(options, platform, none.file(), err.file()), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: Unable to list the mapped drives. (system error 1222): no network is "
            "available, or the Workstation service is not started\n"
            "dunmere-cli: check the network connection and start the Workstation service (as "
            "administrator: net start workstation); dunmere-cli doctor tells more\n");
  EXPECT_NE(none.Text().find("\"kind\": \"system\", \"code\": 1222, \"reason\": \"no network"),
            std::string::npos)
      << none.Text();
}

// hasNetworkDrives false makes each drive command return 2 before any drive call or datagram, even
// though a search reply was queued.
TEST_F(DriveJobTest, WithoutNetworkDrivesTheDriveCommandsSayTheyNeedWindows) {
  drives.Connect('Q', "\\\\OLD\\backup");
  AdapterAnswersTheSearch();
  EXPECT_EQ(Run({"map", "Q:", "192.168.0.10", "music"}, false), 2);
  EXPECT_EQ(Run({"unmap", "Q:"}, false), 2);
  EXPECT_EQ(Run({"drives"}, false), 2);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: map needs Windows\n"
            "dunmere-cli: unmap needs Windows\n"
            "dunmere-cli: drives needs Windows\n");
  EXPECT_EQ(out.Text(), "");
  EXPECT_TRUE(drives.Calls().empty());
  EXPECT_TRUE(link.sent.empty());
}

// The page opens on every system, with the opener the platform gives; nothing goes on the LAN.
TEST_F(DriveJobTest, OpenHandsTheAdapterAddressToTheOpener) {
  // open works without network drives; with --json it prints the URL as an object, and an opener
  // failure gives status 1.
  EXPECT_EQ(Run({"open", "10.213.1.10"}, false), 0);
  EXPECT_EQ(Run({"open", "10.213.1.11", "--json"}), 0);
  openFailure = "xdg-open was not found";
  EXPECT_EQ(Run({"open", "10.213.1.12"}), 1);
  EXPECT_EQ(openedPages, (std::vector<std::string>{"10.213.1.10", "10.213.1.11", "10.213.1.12"}));
  EXPECT_EQ(out.Text(), "http://10.213.1.10 opened.\n{\"url\": \"http://10.213.1.11\"}\n");
  EXPECT_EQ(err.Text(), "dunmere-cli: cannot open http://10.213.1.12: xdg-open was not found\n");
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(openings.empty());
}

// A failure's text may hold a Windows path: with --json its quotes and backslashes are escaped,
// so that the error object stays valid JSON.
TEST_F(DriveJobTest, AnOpenerFailureWithAWindowsPathIsValidJson) {
  // The stderr line keeps the opener's text as it is; only the JSON on stdout escapes quotes and
  // backslashes.
  openFailure = "\"C:\\Program Files\\Web\\explorer.exe\" did not start";
  EXPECT_EQ(Run({"open", "10.213.1.10", "--json"}), 1);
  EXPECT_EQ(out.Text(),
            "{\"error\": \"dunmere-cli: cannot open http://10.213.1.10: \\\"C:\\\\Program "
            "Files\\\\Web\\\\"
            "explorer.exe\\\" did not start\", \"status\": 1, \"kind\": \"system\"}\n");
  EXPECT_EQ(err.Text(), "dunmere-cli: cannot open http://10.213.1.10: " + openFailure + "\n");
}

// By its identity the adapter is searched for, with the network options, wherever it answers now;
// map takes its name as that search finds it.
TEST_F(DriveJobTest, OpenAndMapFindTheAdapterByItsIdentity) {
  AdapterAnswersTheSearch();
  // The identity is matched whatever its letter case, and --target becomes the endpoint's
  // targetAddress.
  EXPECT_EQ(Run({"open", "A0:A1:A2:A3:A4:A5", "--target", "192.168.0.255"}), 0);
  EXPECT_EQ(openedPages, (std::vector<std::string>{"192.168.0.10"}));
  EXPECT_EQ(out.Text(), "http://192.168.0.10 opened.\n");
  ASSERT_EQ(openings.size(), 1u);
  EXPECT_EQ(openings[0].targetAddress, (AddressOctets{192, 168, 0, 255}));

  AdapterAnswersTheSearch();
  // map by identity maps the name the search found, not the address.
  EXPECT_EQ(Run({"map", "Q:", "a0:a1:a2:a3:a4:a5", "music", "--password", "pw"}), 0);
  EXPECT_EQ(drives.ConnectionOf('Q'), "\\\\NAS-STUDIO\\music");

  AdapterAnswersTheSearch();
  // No adapter answers with this identity, so nothing more is opened.
  EXPECT_EQ(Run({"open", "a0:a1:a2:a3:a4:a6"}), 1);
  EXPECT_EQ(err.Text(), "dunmere-cli: no adapter with identity a0:a1:a2:a3:a4:a6 answered\n");
  EXPECT_EQ(openedPages.size(), 1u);
  // Three searches of three datagrams each.
  EXPECT_EQ(link.sent.size(), 9u);  // three searches
}

// A reply that claims an address no host has is no adapter: open never sends the browser there.
TEST_F(DriveJobTest, OpenTakesNoReplyFromAnAddressThatNoHostHas) {
  for (const Tag& claimed : {DeviceTagFor(127, 0, 0, 1), DeviceTagFor(0, 1, 2, 3),
                             DeviceTagFor(224, 0, 0, 9), DeviceTagFor(255, 255, 255, 255)}) {
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, claimed, "nas"));
    QueueSearchEnd(fresh);
    // Cleared so each check sees only the current run's error.
    err.Clear();
    EXPECT_EQ(Run({"open", "a0:a1:a2:a3:a4:a5"}), 1);
    EXPECT_EQ(err.Text(), "dunmere-cli: no adapter with identity a0:a1:a2:a3:a4:a5 answered\n");
  }
  EXPECT_TRUE(openedPages.empty());
}

// A page at an address where no adapter of the LAN should be, link-local or public, is opened
// only when the address is on a subnet of this host; typed or found by a search alike. A
// private address on another subnet is an adapter behind a router of the LAN.
TEST_F(DriveJobTest, OpenGoesToAPublicOrLinkLocalAddressOnlyOnALocalSubnet) {
  const std::string publicRange =
      " is on no subnet of this host and in no private range (10.0.0.0/8, 172.16.0.0/12, "
      "192.168.0.0/16): adapters are on the LAN, so likely a host posing as one; the page is "
      "opened only from a subnet of the adapter's\n";
  const std::string linkLocal =
      " is a link-local address (169.254.0.0/16): an adapter that found no DHCP server, or a "
      "host posing as one; the page is opened only from a subnet of the adapter's\n";
  const struct {
    const char* operand;
    Tag answering;  // when the operand is an identity
    std::vector<LocalInterface> subnets;
    std::string refusal;  // empty: opened
  } cases[] = {
      {"8.8.8.8", {}, {}, "dunmere-cli: not opening http://8.8.8.8: 8.8.8.8" + publicRange},
      {"a0:a1:a2:a3:a4:a5",
       DeviceTagFor(8, 8, 8, 8),
       {},
       "dunmere-cli: not opening http://8.8.8.8: 8.8.8.8" + publicRange},
      {"169.254.3.4",
       {},
       {{"eth", {192, 168, 0, 5}, {255, 255, 255, 0}}},
       "dunmere-cli: not opening http://169.254.3.4: 169.254.3.4" + linkLocal},
      {"169.254.3.4", {}, {{"eth", {169, 254, 1, 1}, {255, 255, 0, 0}}}, ""},
      {"a0:a1:a2:a3:a4:a5",
       DeviceTagFor(8, 8, 8, 8),
       {{"eth", {8, 8, 8, 1}, {255, 255, 255, 0}}},
       ""},
      {"172.20.0.5", {}, {}, ""},
  };
  // Each case's subnets reach the command through localSubnets.
  platform.host.interfaces = LocalSubnets;
  for (const auto& c : cases) {
    localSubnets = c.subnets;
    ScriptedLink fresh;
    fresh.QueueDatagram(SearchReply(kOwnTag, c.answering, "nas"));
    QueueSearchEnd(fresh);
    openedPages.clear();
    err.Clear();
    // An empty refusal means the page opened with status 0; any refusal gives status 1 and opens
    // nothing.
    EXPECT_EQ(Run({"open", c.operand}), c.refusal.empty() ? 0 : 1) << c.operand;
    EXPECT_EQ(err.Text(), c.refusal) << c.operand;
    EXPECT_EQ(openedPages.size(), c.refusal.empty() ? 1u : 0u) << c.operand;
  }
  // Cleared so no later test sees this test's subnets.
  localSubnets.clear();
}

}  // namespace
