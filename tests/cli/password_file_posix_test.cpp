// --password-file on Linux: what is read, and what is refused before a byte of it is read, each
// refusal with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/host/password_file.h"

namespace {

// Fixture giving each test a fresh private directory from mkdtemp; File and Link record every path
// they create in made_, so TearDown can delete those entries before removing the directory itself.
class PasswordFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a pointer to a literal.
    char pattern[] = "/tmp/password-file-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // Entries go first because rmdir fails on a directory that is not empty; removing a symbolic
    // link deletes the link, not its target.
    for (const std::string& path : made_) std::remove(path.c_str());
    rmdir(folder_.c_str());
  }

  // The temporary ofstream is closed at the end of its statement, and chmod then sets the exact
  // mode whatever the umask gave the new file.
  std::string File(const char* name, const char* content, mode_t mode) {
    const std::string path = Made(name);
    std::ofstream(path) << content;
    chmod(path.c_str(), mode);
    return path;
  }
  // symlink does not require its target to exist, which is how the dangling link below is made.
  std::string Link(const char* name, const std::string& target) {
    const std::string path = Made(name);
    EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0);
    return path;
  }

 private:
  // The path is recorded before the file exists, so TearDown still tries to remove it if creation
  // fails.
  std::string Made(const char* name) {
    made_.push_back(folder_ + "/" + name);
    return made_.back();
  }
  std::string folder_;
  std::vector<std::string> made_;
};

// Collects ReadPasswordFile's three results: the refusal text, or nullopt when the file was read,
// plus the password and warning out-parameters.
struct Outcome {
  std::optional<std::string> refusal;
  std::string password, warning;
};

Outcome Read(const std::string& path) {
  Outcome outcome;
  outcome.refusal = ReadPasswordFile(path, outcome.password, outcome.warning);
  return outcome;
}

std::string Refusal(const std::string& path, const char* reason) {
  return "cannot read the password file '" + path + "': " + reason;
}

TEST_F(PasswordFileTest, OwnFilesAreReadAndEverythingElseIsRefusedWithItsReason) {
  // The expected password for this file is "s3cret", so only the first line is kept and its CR LF
  // is dropped.
  const std::string own = File("own", "s3cret\r\nsecond line\n", 0600);
  const std::string shared = File("shared", "s3cret\n", 0644);
  const std::string group = File("group", "s3cret\n", 0640);  // the group's members read it too
  const std::string link = Link("link", own);
  const std::string dangling = Link("dangling", "/nonexistent/password");
  const char* const kSymbolicLink =
      "it is a symbolic link, which is not followed: give the file it points to";
  const char* const kKernel = "it is a file of the kernel (/proc or /sys), no password";
  const struct {
    std::string path;
    std::optional<std::string> refusal;
    std::string password, warning;
  } cases[] = {
      {own, std::nullopt, "s3cret", ""},
      {shared, std::nullopt, "s3cret",
       "other users of this machine can read the password file '" + shared +
           "' (chmod 600 keeps it to its owner)"},
      {group, std::nullopt, "s3cret",
       "other users of this machine can read the password file '" + group +
           "' (chmod 600 keeps it to its owner)"},
      {link, Refusal(link, kSymbolicLink), "", ""},
      {dangling, Refusal(dangling, kSymbolicLink), "", ""},
      // Regular files to fstat, short enough to pass for a password.
      {"/proc/self/comm", Refusal("/proc/self/comm", kKernel), "", ""},
      {"/sys/kernel/uevent_seqnum", Refusal("/sys/kernel/uevent_seqnum", kKernel), "", ""},
      {"/dev/null", Refusal("/dev/null", "it is no regular file"), "", ""},
  };
  // All three results are checked for every case, so a refusal must also leave the password and
  // warning empty.
  for (const auto& c : cases) {
    const Outcome outcome = Read(c.path);
    EXPECT_EQ(outcome.refusal, c.refusal) << c.path;
    EXPECT_EQ(outcome.password, c.password) << c.path;
    EXPECT_EQ(outcome.warning, c.warning) << c.path;
  }
}

TEST_F(PasswordFileTest, AFileOfAnotherUserIsRefused) {
  // Changing a file's owner to another user needs root, so the test is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string theirs = File("theirs", "s3cret\n", 0600);
  // As root, giving the file to user 65534 makes its owner neither the caller nor root.
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  const Outcome outcome = Read(theirs);
  EXPECT_EQ(outcome.refusal,
            Refusal(theirs, "it belongs to another user (user ID 65534), who could change it or "
                            "plant it: only your own files and root's are read"));
  EXPECT_EQ(outcome.password, "");
}

}  // namespace
