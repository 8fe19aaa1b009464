// Login replies through the CLI's login that listens for every answer (LogInAndListen) on a link
// that delivers the fuzzer's datagrams, then the properties of the answers it returns.

#include <algorithm>

#include "net/adapter_commands.h"
#include "net/address_text.h"
#include "net/exchange_limits.h"
#include "tests/fuzz/fuzz_link.h"
#include "tests/fuzz/fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFromKnownState();
  FuzzLink link(data, size);
  ClientTagBytes clientTag;
  std::copy(kFuzzClientTag, kFuzzClientTag + kTagSize, clientTag.begin());
  CommandTarget target;
  std::copy(kFuzzAdapterTag, kFuzzAdapterTag + kTagSize, target.deviceTag.begin());
  target.ip = kFuzzAdapterIp;
  Credentials credentials = {};
  const LoginAnswers answers = LogInAndListen(link, clientTag, target, credentials);
  link.ReleaseArea();

  Require(link.sent.size() == 1, "a login sends one request");
  // The loop tests the deadline before each poll: one poll of 10 ms and one pause may follow.
  Require(link.NowMilliseconds() <= kShortCommandDeadlineMs + 10 + kCommandPollPauseMs,
          "a login ends by its deadline");
  Require(answers.kept.size() <= kLoginAnswersKept, "no more answers kept than the cap");
  Require(answers.kept.size() == std::min<size_t>(size_t(answers.heard), kLoginAnswersKept),
          "every answer heard is kept up to the cap");
  for (const LoginAnswer& answer : answers.kept) {
    uint8_t octets[4];
    Require(ParseAddressText(answer.ip.c_str(), octets), "an answer's address is a dotted address");
  }
  return 0;
}
