// A sweep by the command, for where its requests go: on loopback, where nothing leaves the
// machine. Native only: under Wine a socket bound to one loopback address also receives what is
// sent to the others, so listeners there cannot tell the addresses apart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "cli/ipv4/ipv4_networks.h"
#include "tests/cli/session_fixture.h"

namespace {

// A socket bound to a loopback address at the adapters' port, which counts what reaches it.
class LoopbackListener {
 public:
  explicit LoopbackListener(const AddressOctets& address) {
    handle_ = socket(AF_INET, SOCK_DGRAM, 0);
    if (handle_ < 0) return;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(kAdapterPort);
    std::memcpy(&at.sin_addr, address.data(), 4);
    if (bind(handle_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
      close(handle_);
      handle_ = -1;
    }
  }
  ~LoopbackListener() {
    if (handle_ >= 0) close(handle_);
  }
  bool Bound() const { return handle_ >= 0; }
  // What has arrived: loopback delivers at once, so 10 ms of quiet ends it.
  int Datagrams() {
    int count = 0;
    char bytes[kPacketAreaSize];
    pollfd waiting = {handle_, POLLIN, 0};
    while (poll(&waiting, 1, 10) == 1 && recv(handle_, bytes, sizeof bytes, 0) >= 0) ++count;
    return count;
  }

 private:
  int handle_;
};

using clitest::CliActionTest;

// A sweep of a given network sends to none of this host's addresses in it. The network is given
// as options, past the command line's refusal of loopback.
TEST_F(CliActionTest, ASweepSkipsThisHostsOwnAddresses) {
  const AddressOctets bound = {127, 77, 0, 1}, alsoOwn = {127, 77, 0, 2}, other = {127, 77, 0, 3};
  LoopbackListener atOwn(alsoOwn), atOther(other);
  ASSERT_TRUE(atOwn.Bound() && atOther.Bound()) << "port 13579 on 127.77.0.2 and .3";
  clitest::interfaces = {bound, alsoOwn, {10, 0, 0, 5}};
  CliOptions options;
  options.command = CliCommand::kSearch;
  options.searchMode = SearchMode::kSweep;
  options.sweepNetwork = ParseNetwork("127.77.0.0/29");
  options.bindAddress = bound;

  EXPECT_EQ(Run(options), 1);

  EXPECT_EQ(err.Text(), "no adapter answered (dunmere-cli doctor tells why)\n");
  EXPECT_EQ(atOther.Datagrams(), 3) << "the three requests";
  EXPECT_EQ(atOwn.Datagrams(), 0);
}

}  // namespace
