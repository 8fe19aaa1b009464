// The login that reports every answer it heard (dunmere-cli's): it listens for all of the
// login's polls, where the window's stops at the first matching reply.
#include "net/adapter_commands.h"
#include "net/exchange_limits.h"
#include "tests/net/link_fixture.h"

namespace {

class LoginAnswersTest : public LinkTest {
 protected:
  const Tag adapter = DeviceTagFor(10, 0, 0, 2);
  CommandTarget Target() const {
    CommandTarget target;
    std::memcpy(target.deviceTag.data(), adapter.bytes, kTagSize);
    target.ip = "10.0.0.2";
    return target;
  }
  LoginAnswers LogIn() {
    Credentials credentials;
    CopyText(credentials.userName, "admin");
    return LogInAndListen(link, OwnTag(), Target(), credentials);
  }
};

TEST_F(LoginAnswersTest, EveryAnswerWithThisTagIsHeardToTheEndOfTheLogin) {
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, {0}));
  link.QueueDatagram(DeviceReply(kDeviceReply, kForeignTag, adapter, {0}));  // another client's
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter));           // no result byte
  link.QueueDatagram(DeviceReply(kAddressReply, kOwnTag, adapter, {1}));     // another opcode
  link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(10, 0, 0, 9, 0xB0), {1}));
  const LoginAnswers answers = LogIn();
  EXPECT_EQ(link.sent.size(), 1u);
  // The other opcode costs no poll; everything else, heard or not, does, up to the limit.
  EXPECT_EQ(link.polls, kShortCommandPollLimit + 2);
  EXPECT_EQ(answers.heard, 2);
  ASSERT_EQ(answers.kept.size(), 2u);
  EXPECT_EQ(answers.kept[0].ip, "10.0.0.2");
  EXPECT_EQ(answers.kept[0].identity, (AdapterIdentity{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
  EXPECT_EQ(answers.kept[0].result, 0);
  EXPECT_EQ(answers.kept[1].ip, "10.0.0.9");
  EXPECT_EQ(answers.kept[1].identity, (AdapterIdentity{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}));
  EXPECT_EQ(answers.kept[1].result, 1);
}

TEST_F(LoginAnswersTest, AnswersBeyondThoseKeptAreCounted) {
  for (int i = 0; i < 10; ++i) link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, adapter, {1}));
  const LoginAnswers answers = LogIn();
  EXPECT_EQ(answers.heard, 10);
  EXPECT_EQ(answers.kept.size(), kLoginAnswersKept);
}

TEST_F(LoginAnswersTest, ReceivesFailingWithoutEndStopAtTheDeadline) {
  link.WhenScriptRunsOut(PollOutcome::kFailedReceive, 1);
  LogIn();
  EXPECT_LE(link.NowMilliseconds(), kShortCommandDeadlineMs + 10);
}

}  // namespace
