// The readings of /proc that name the holders of the port and of its lock on Linux: the sockets
// at the port, whatever their local address; the process that holds a granted lock on the file;
// nothing from lines that do not read as they should. And the list of holders, cut short.
#include "cli/host/port_holders.h"
#include "cli/host/proc_locks.h"

#include <gtest/gtest.h>

namespace {

// The header line of /proc/net/udp; each listing but the empty one starts with it, and no case
// expects an entry from it.
const char kHeader[] =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode ref pointer drops\n";

TEST(ProcNetUdp, TheSocketsAtThePortWithTheirOwners) {
  // Each case pairs a listing with the sockets expected at port 13579, which the listing writes in
  // hex as 350B; an entry holds the line's inode and uid, as 4711 and 1000 from the first line.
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
  // A match on the remote port alone yields nothing, and so does each of these lines: one cut
  // before the inode, one with a five-digit port, one whose slot lacks its colon, and one with a
  // non-numeric uid.
  for (const auto& c : cases) EXPECT_EQ(UdpSocketsAtPort(c.listing, 13579), c.found) << c.what;
}

TEST(ProcLocks, TheHolderOfTheGrantedLockOnTheFile) {
  // The line marked '->' is a request still waiting on the file of the line above it. The device
  // is major:minor in hex, so '08:01' matches 8 and 1 and '00:1f' matches 0 and 0x1f.
  const std::string listing =
      "1: POSIX  ADVISORY  WRITE 300 08:01:777 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 4711 00:1f:1234 0 EOF\n"
      "2: -> FLOCK  ADVISORY  WRITE 4712 00:1f:1234 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 0 00:1f:99 0 EOF\n"
      "4: OFDLCK ADVISORY  WRITE -1 00:20:5 0 EOF\n"
      "5: FLOCK  ADVISORY  WRITE 12 00:1f:77x 0 EOF\n"
      "6: FLOCK  ADVISORY\n";
  // owner is nullopt where no granted lock is found on that device and inode. A pid of 0 or -1
  // gives 0, so a holder that the listing does not name still counts as found.
  const struct {
    const char* what;
    unsigned major, minor;
    uint64_t inode;
    std::optional<long> owner;
  } cases[] = {
      {"granted, not the request that waits", 0, 0x1f, 1234, 4711},
      {"another device", 0, 0x20, 1234, std::nullopt},
      {"a process of another PID namespace", 0, 0x1f, 99, 0},
      {"no pid given", 0, 0x20, 5, 0},
      {"a garbled device", 0, 0x1f, 77, std::nullopt},
      {"the device in hex", 8, 1, 777, 300},
      {"none", 0, 0x1f, 4321, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LockOwnerIn(listing, c.major, c.minor, c.inode), c.owner) << c.what;
}

// Up to two names are joined with ', '. Past two, the first two stay and the rest are counted, so
// four names end in ' and 2 more'.
TEST(PortHolderList, AtMostTwoNamesAndTheCountOfTheRest) {
  EXPECT_EQ(PortHolderList({}), "");
  EXPECT_EQ(PortHolderList({"a (pid 1)"}), "a (pid 1)");
  EXPECT_EQ(PortHolderList({"a (pid 1)", "b (pid 2)"}), "a (pid 1), b (pid 2)");
  EXPECT_EQ(PortHolderList({"a (pid 1)", "b (pid 2)", "c", "d"}),
            "a (pid 1), b (pid 2) and 2 more");
}

}  // namespace
