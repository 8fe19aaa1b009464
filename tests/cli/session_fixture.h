#pragma once
// The commands of dunmere-cli run as main runs them, on a scripted link: CliActionTest gives them
// a platform that records each opening of the endpoint and lists the interfaces a test chose, and
// captures what they write on both streams.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/session.h"
#include "tests/net/link_fixture.h"

namespace clitest {

// The platform that the commands see: openings are recorded, and one with a chosen address leaves
// the tag that the real endpoint would make for it.
inline std::vector<EndpointConfig> openings;
inline EndpointFailure openFailure;
inline std::vector<AddressOctets> interfaces;

inline EndpointFailure RecordOpening(const EndpointConfig& config) {
  openings.push_back(config);
  if (config.bindAddress) UseClientTag(LinkTest::OwnTagFor(*config.bindAddress).bytes);
  return openFailure;
}

inline std::vector<LocalInterface> Interfaces() {
  std::vector<LocalInterface> up;
  for (const AddressOctets& address : interfaces) up.push_back({"eth", address, {255, 0, 0, 0}});
  return up;
}

inline std::optional<AddressOctets> NoRoute(const AddressOctets&) {
  return std::nullopt;
}

// A C stream that the commands write to, read back as text.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* file() const { return file_; }

  // What was written since the start or the last clear().
  std::string str() const {
    std::string text;
    std::rewind(file_);
    for (int c = std::getc(file_); c != EOF; c = std::getc(file_)) text += char(c);
    return text;
  }

  void clear() {
    std::fclose(file_);
    file_ = std::tmpfile();
  }

 private:
  std::FILE* file_;
};

class CliActionTest : public LinkTest {
 protected:
  CliActionTest() {
    openings.clear();
    openFailure = {};
    interfaces.clear();
  }

  const Tag adapter = DeviceTagFor(192, 168, 0, 10);

  void AdapterAnswersTheSearch() {
    link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    link.QueueNothing(31);
  }
  Bytes LoginReply(uint8_t result) { return DeviceReply(kDeviceReply, kOwnTag, adapter, {result}); }

  using Prompt = std::optional<std::string> (*)(const char*);
  int Run(CliOptions options, Prompt prompt = NoTerminal) {
    const CliPlatform platform{prompt,  RecordOpening, Interfaces,     NoRoute,
                               nullptr, false,         errorIsTerminal};
    return RunCommand(options, platform, out.file(), err.file());
  }
  static std::optional<std::string> NoTerminal(const char*) { return std::nullopt; }

  CapturedStream out, err;
  bool errorIsTerminal = false;  // what the platform says of the error stream
};

}  // namespace clitest
