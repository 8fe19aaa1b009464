// The reading of /proc/net/udp that names the port's other holders on Linux: the sockets at the
// port, whatever their local address, and nothing from lines that do not read as sockets.
#include "cli/host/port_holders.h"

#include <gtest/gtest.h>

namespace {

const char kHeader[] =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode ref pointer drops\n";

TEST(ProcNetUdp, TheSocketsAtThePortWithTheirOwners) {
  const struct {
    const char* what;
    std::string listing;
    std::vector<UdpSocketEntry> found;
  } cases[] = {
      {"one at the wildcard address, one at an address, one at another port",
       std::string(kHeader) +
           "  12: 00000000:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000  "
           "      0 4711 2 0000000000000000 0\n"
           "  13: 0101D50A:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000     0  "
           "      0 4712 2 0000000000000000 0\n"
           "  14: 00000000:350C 00000000:0000 07 00000000:00000000 00:00000000 00000000     0  "
           "      0 4713 2 0000000000000000 0\n",
       {{4711, 1000}, {4712, 0}}},
      {"the port as the remote one only",
       std::string(kHeader) +
           "  12: 0101D50A:9C40 0A01D50A:350B 01 00000000:00000000 00:00000000 00000000  1000  "
           "      0 4714 2 0000000000000000 0\n",
       {}},
      {"lines cut short or garbled",
       std::string(kHeader) +
           "  12: 00000000:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000\n"
           "  13: 00000000:350B0 00000000:0000 07 00000000:00000000 00:00000000 00000000 0 0 9 2\n"
           "  14 00000000:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000 0 0 9 2\n"
           "  15: 00000000:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000 x 0 9 2\n",
       {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UdpSocketsAtPort(c.listing, 13579), c.found) << c.what;
}

}  // namespace
