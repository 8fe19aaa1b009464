// The command line and the option file: what they set, and the clear refusals of bad input,
// down to the exit status 2 of the program itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sim/options.h"
#include "sim/send_queue.h"

namespace {

// Forwards to ParseCommandLine with the options alone and no program name in front, so the first
// element is already read as an option.
bool Parse(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  return ParseCommandLine(args, options, error);
}

TEST(Options, AdapterSettingsAndDefaults) {
  SimOptions options;
  std::string error;
  // The first adapter gives only name, ip and shares, so its other fields show the defaults; the
  // second sets every key to a value other than its default, so each knob is seen to be parsed
  // into its own field.
  ASSERT_TRUE(Parse(
      {"--adapter", "name=NAS-One,ip=10.213.1.10,shares=a:b", "--adapter",
       "name=NAS-Two,ip=10.213.2.10,netmask=255.255.0.0,gateway=10.213.0.254,dhcp=1,"
       "id=00-11-22-aa-BB-cc,password=pw,lease=10.213.2.50,search-answers=1,command-delay=1500,"
       "login-result=0xFF,login-required=0,flood=300,foreign-first=2,truncate=20,overlong=7,"
       "wrong-tag=1,silent=1,old-address=1,search-delay=5,flood-opcode=8,search-flood=40,"
       "restart-silence=4000",
       "--reply-to", "sender", "--interface", "vlan0", "--port", "23456", "--hex", "--loopback"},
      options, error))
      << error;
  ASSERT_EQ(options.adapters.size(), 2u);
  const AdapterSettings& one = options.adapters[0];
  EXPECT_EQ(one.name, "NAS-One");
  EXPECT_EQ(one.ip, (Ipv4{10, 213, 1, 10}));
  EXPECT_EQ(one.netmask, (Ipv4{255, 255, 255, 0}));
  EXPECT_EQ(one.gateway, (Ipv4{10, 213, 1, 1})) << "first address of its subnet";
  EXPECT_FALSE(one.dhcp);
  // With no id= given, the identity is a default whose last byte counts up with each adapter that
  // takes it, as the option-file test sees for the second adapter.
  EXPECT_EQ(one.identity, (std::array<uint8_t, 6>{0x02, 0x00, 0x5E, 0x10, 0x00, 0x01}));
  EXPECT_EQ(one.adminPassword, "");
  EXPECT_EQ(one.shares, "a:b");
  // With no lease= given, the lease address and gateway are the adapter's own.
  EXPECT_EQ(one.leaseIp, one.ip);
  EXPECT_EQ(one.leaseGateway, one.gateway);
  EXPECT_TRUE(one.knobs.loginRequired);
  // searchAnswers stays -1 when search-answers= is not given, and login is required unless
  // login-required=0 says otherwise.
  EXPECT_EQ(one.knobs.searchAnswers, -1);

  const AdapterSettings& two = options.adapters[1];
  EXPECT_EQ(two.gateway, (Ipv4{10, 213, 0, 254}));
  EXPECT_TRUE(two.dhcp);
  // The id is read from hex bytes separated by dashes, in upper or lower case.
  EXPECT_EQ(two.identity, (std::array<uint8_t, 6>{0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(two.adminPassword, "pw");
  EXPECT_EQ(two.leaseIp, (Ipv4{10, 213, 2, 50}));
  // lease= gives only an address, so the lease netmask is taken from the adapter's netmask=.
  EXPECT_EQ(two.leaseNetmask, (Ipv4{255, 255, 0, 0}));
  const AdapterKnobs& knobs = two.knobs;
  EXPECT_EQ(knobs.searchAnswers, 1);
  EXPECT_EQ(knobs.commandDelayMs, 1500);
  // login-result accepts hex with a 0x prefix, while foreign-first=0x5 is refused in the bad-input
  // cases.
  EXPECT_EQ(knobs.loginResult, 0xFF);
  EXPECT_FALSE(knobs.loginRequired);
  EXPECT_EQ(knobs.floodMs, 300);
  EXPECT_EQ(knobs.floodOpcode, 8);
  EXPECT_EQ(knobs.searchFloodMs, 40);
  EXPECT_EQ(knobs.foreignFirstOpcode, 2);
  EXPECT_EQ(knobs.truncateTo, 20);
  EXPECT_EQ(knobs.overlongBy, 7);
  EXPECT_TRUE(knobs.wrongClientTag && knobs.silentToCommands && knobs.reportOldAddress);
  EXPECT_EQ(knobs.searchDelayMs, 5);
  EXPECT_EQ(knobs.restartSilenceMs, 4000);
  // Knobs belong to each adapter: the second's restart-silence does not reach the first.
  EXPECT_EQ(one.knobs.restartSilenceMs, 0);

  EXPECT_EQ(options.replyTo, ReplyTarget::kSender);
  EXPECT_EQ(options.interfaceName, "vlan0");
  EXPECT_EQ(options.port, 23456);
  EXPECT_TRUE(options.hex && options.loopback);
}

TEST(Options, BadInputIsRefusedWithAMessageNamingIt) {
  // The cases cover no arguments, an option without its value, unknown options and keys, a missing
  // name= or ip=, malformed addresses (an octet of 256, three octets, five in a mask), a key given
  // twice, a key without '=', non-numeric, negative or suffixed numbers, values past 255 or 60000,
  // a number too long to fit, opcodes 1 and 3 refused as requests, a name of 4100 characters and
  // an unreadable option file.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no adapter"},
      {{"--adapter"}, "--adapter needs a value"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--adapter", "ip=10.0.0.1"}, "needs name="},
      {{"--adapter", "name=A"}, "needs ip="},
      {{"--adapter", "name=A,ip=10.0.0.256"}, "not '10.0.0.256'"},
      {{"--adapter", "name=A,ip=10.0.0"}, "not '10.0.0'"},
      {{"--adapter", "name=A,ip=10.0.0.1,netmask=255.255.255.0.0"}, "netmask wants"},
      {{"--adapter", "name=A,ip=10.0.0.1,colour=red"}, "unknown adapter setting 'colour'"},
      {{"--adapter", "name=A,ip=10.0.0.1,name=B"}, "given twice"},
      {{"--adapter", "name=A,ip=10.0.0.1,dhcp"}, "'dhcp' is not key=value"},
      {{"--adapter", "name=A,ip=10.0.0.1,dhcp=maybe"}, "dhcp wants 1 or 0"},
      {{"--adapter", "name=A,ip=10.0.0.1,id=00:11:22:33:44"}, "id wants six hex bytes"},
      {{"--adapter", "name=A,ip=10.0.0.1,id=00:11:22:33:44:5g"}, "id wants six hex bytes"},
      {{"--adapter", "name=A,ip=10.0.0.1,search-delay=-5"}, "search-delay wants a number"},
      {{"--adapter", "name=A,ip=10.0.0.1,search-delay=5ms"}, "search-delay wants a number"},
      {{"--adapter", "name=A,ip=10.0.0.1,login-result=256"}, "from 0 to 255"},
      {{"--adapter", "name=A,ip=10.0.0.1,flood=60001"}, "flood wants a number from 0 to 60000"},
      {{"--adapter", "name=A,ip=10.0.0.1,foreign-first=1"}, "foreign-first must not be a request"},
      {{"--adapter", "name=A,ip=10.0.0.1,flood-opcode=3"}, "flood-opcode must not be a request"},
      {{"--adapter", "name=A,ip=10.0.0.1,foreign-first=0x5"}, "not '0x5'"},
      {{"--adapter", "name=A,ip=10.0.0.1,truncate=99999999999999999999"}, "truncate wants"},
      {{"--adapter", "name=" + std::string(4100, 'n') + ",ip=10.0.0.1"}, "name is longer than"},
      {{"--adapter", "name=A,ip=10.0.0.1", "--reply-to", "everyone"}, "'group' or 'sender'"},
      {{"--adapter", "name=A,ip=10.0.0.1", "--port", "0"}, "from 1 to 65535"},
      {{"--config", "/nonexistent/sim.conf"}, "cannot read option file"},
  };
  // Each case parses into a fresh SimOptions and only asks that the message contains the fragment,
  // so the words around it may change.
  for (const auto& c : cases) {
    SimOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos)
        << "message '" << error << "' lacks '" << c.message << "'";
  }
}

// The path carries the process id, so two runs of the test program at once write separate files;
// TearDown removes the file after each test.
class OptionFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before Parse reads it; each call truncates and rewrites the same path.
    std::ofstream(path_) << content;
    return path_;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_ = ::testing::TempDir() + "sim-options-" + std::to_string(getpid()) + ".conf";
};

TEST_F(OptionFile, HoldsOneOptionALine) {
  // Comment lines and blank lines are skipped, spaces around and between keyword and value are
  // trimmed, option names drop their leading dashes, and a value may hold spaces, as in "NAS One".
  const std::string path = Write(
      "# three adapters\n"
      "adapter name=NAS One,ip=10.213.1.10\n"
      "\n"
      "  reply-to   sender  \n"
      "hex\n");
  SimOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--config", path, "--adapter", "name=B,ip=10.213.1.11"}, options, error))
      << error;
  // The file's adapter comes first here, with --config given before --adapter on the line.
  ASSERT_EQ(options.adapters.size(), 2u);
  EXPECT_EQ(options.adapters[0].name, "NAS One");
  EXPECT_EQ(options.adapters[1].identity[5], 2) << "default identities count across file and line";
  EXPECT_EQ(options.replyTo, ReplyTarget::kSender);
  EXPECT_TRUE(options.hex);
}

TEST_F(OptionFile, ErrorsNameTheFileAndLine) {
  const std::string path = Write("adapter name=A,ip=10.0.0.1\n# fine\nadapter name=B,ip=nowhere\n");
  SimOptions options;
  std::string error;
  EXPECT_FALSE(Parse({"--config", path}, options, error));
  // Line numbers count from 1 and include comment lines: the bad ip is on the third line, after a
  // comment on the second.
  EXPECT_NE(error.find(path + ":3: ip wants"), std::string::npos) << error;

  // Write rewrites the same path; options and error are reused without a reset, and the parse must
  // still fail on the nested --config.
  Write("config other.conf\n");
  EXPECT_FALSE(Parse({"--config", path}, options, error));
  EXPECT_NE(error.find("--config inside an option file"), std::string::npos) << error;
}

// status is the program's exit code, or -1 when it had to be killed or did not end by exit.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs dunmere-sim with the arguments and waits up to 5 s for it (then kills it: status -1);
// its output goes to files.
ProgramRun RunSimulator(const std::vector<std::string>& args) {
  // Both output files share this base, named with the test's process id.
  const std::string base = ::testing::TempDir() + "sim-run-" + std::to_string(getpid());
  const pid_t pid = fork();
  // In the child, stdout and stderr go to files before exec, so the parent reads them only after
  // the program has ended.
  if (pid == 0) {
    freopen((base + ".out").c_str(), "w", stdout);
    freopen((base + ".err").c_str(), "w", stderr);
    // execv wants non-const char pointers; the strings of args live in the child until exec
    // replaces it.
    std::vector<char*> argv{const_cast<char*>(DUNMERE_SIM_PATH)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails; _exit skips the test program's exit handlers and does not flush
    // the stdio buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  bool exited = false;
  // Polls every 10 ms, with waited counting milliseconds, so at most about 500 polls span the 5 s.
  for (int waited = 0; !(exited = waitpid(pid, &status, WNOHANG) == pid) && waited < 5000;
       waited += 10)
    usleep(10000);
  if (!exited) {
    // Kills, then waits without WNOHANG, so the child is reaped before its files are read.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  auto slurp = [](const std::string& path) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
  };
  // A run that was killed, or that ended by a signal, reports -1 rather than a made-up exit code.
  return {exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base + ".out"),
          slurp(base + ".err")};
}

TEST(Program, BadInputExitsWithStatus2AndAMessage) {
  // Besides parse errors, a log file that cannot be opened and an unknown interface must also end
  // with status 2.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--adapter", "name=A,ip=300.1.1.1"},
      {"--bogus"},
      {"--adapter", "name=A,ip=10.0.0.1", "--log", "/nonexistent-dir/sim.log"},
      {"--adapter", "name=A,ip=10.0.0.1", "--interface", "nosuchif0"},
  };
  for (const auto& args : cases) {
    const ProgramRun run = RunSimulator(args);
    EXPECT_EQ(run.status, 2) << run.err;
    // rfind with position 0 tests that stderr starts with the program's prefix.
    EXPECT_EQ(run.err.rfind("dunmere-sim: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(Program, HelpDescribesTheOptionsKnobsAndLimits) {
  const ProgramRun run = RunSimulator({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"--adapter", "--reply-to sender", "--config", "--log", "search-answers=",
                           "flood=", "login-required=0", "restart-silence=", "ready port="})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  // The limits are built from the same constants the program uses, so the help text must follow
  // any change to them.
  for (const std::string& limit : {"at most " + std::to_string(kMaxLogins) + " logins",
                                   "at most " + std::to_string(kSendQueueMaxDatagrams) + ",",
                                   "most " + std::to_string(kSendQueueMaxBytes) + " bytes"})
    EXPECT_NE(run.out.find(limit), std::string::npos) << limit;
}

}  // namespace
