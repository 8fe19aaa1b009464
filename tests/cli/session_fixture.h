#pragma once
// The commands of dunmere-cli run as main runs them, on a scripted link: CliActionTest gives them
// a platform that records each opening of the endpoint, gives an endpoint on the scripted link,
// and lists the interfaces a test chose, and captures what they write on both streams.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/run_command.h"
#include "cli/session/session.h"
#include "net/exchange_limits.h"
#include "tests/cli/captured_stream.h"
#include "tests/cli/search_end.h"
#include "tests/net/link_fixture.h"

namespace clitest {

// The platform that the commands see: openings are recorded, and each gives an endpoint on the
// newest scripted link with the tag that the real endpoint would make for its address.
inline std::vector<EndpointConfig> openings;
inline EndpointFailure openFailure;
inline std::vector<AddressOctets> interfaces;
// What a session waits by while it holds no endpoint: the newest scripted link's clock.
inline void PauseOnLan(int milliseconds) {
  ScriptedLink::Latest().Pause(milliseconds);
}
inline int64_t NowOnLan() {
  return ScriptedLink::Latest().NowMilliseconds();
}

// One answer to a login, then the rest of the login's listening without another: dunmere-cli
// hears a login out before it weighs the answers.
inline void QueueLoginAnswer(ScriptedLink& on, Bytes reply) {
  on.QueueDatagram(std::move(reply));
  on.QueueNothing(kShortCommandPollLimit);
}

inline EndpointOpening RecordOpening(const EndpointConfig& config) {
  openings.push_back(config);
  return {LinkTest::EndpointFor(config), openFailure};
}

inline std::vector<LocalInterface> Interfaces() {
  std::vector<LocalInterface> up;
  for (const AddressOctets& address : interfaces) up.push_back({"eth", address, {255, 0, 0, 0}});
  return up;
}

inline std::optional<AddressOctets> NoRoute(const AddressOctets&) {
  return std::nullopt;
}

// The platform of these tests; a test sets what else it needs by name.
inline CliPlatform ScriptedPlatform() {
  CliPlatform platform;
  platform.endpoint.open = RecordOpening;
  platform.endpoint.pause = PauseOnLan;
  platform.endpoint.now = NowOnLan;
  platform.host.interfaces = Interfaces;
  platform.host.routeSource = NoRoute;
  return platform;
}

class CliActionTest : public LinkTest {
 protected:
  CliActionTest() { Forget(); }
  // Other tests use the same platform: nothing of this one's stays behind.
  ~CliActionTest() override { Forget(); }
  static void Forget() {
    openings.clear();
    openFailure = {};
    interfaces.clear();
  }

  const Tag adapter = DeviceTagFor(192, 168, 0, 10);

  void AdapterAnswersTheSearch() {
    link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    QueueSearchEnd(link);
  }
  Bytes LoginReply(uint8_t result) { return DeviceReply(kDeviceReply, kOwnTag, adapter, {result}); }

  using Prompt = std::optional<std::string> (*)(const char*);
  int Run(CliOptions options, Prompt prompt = NoTerminal) {
    CliPlatform platform = ScriptedPlatform();
    platform.user.promptPassword = prompt;
    platform.host.errorIsTerminal = errorIsTerminal;
    return RunCommand(options, platform, out.file(), err.file());
  }
  static std::optional<std::string> NoTerminal(const char*) { return std::nullopt; }

  CapturedStream out, err;
  bool errorIsTerminal = false;  // what the platform says of the error stream
};

}  // namespace clitest
