// Writes the seed inputs of every fuzz target: valid replies (and requests, for the simulator's
// reader) as an adapter and the program send them, with a few of the usual neighbours (another
// opcode, another client tag, a cut reply), and each one cut at every length around the shortest
// that its reader takes. Usage: fuzz_seeds CORPUS_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "net/packets.h"
#include "tests/fuzz/fuzz_link.h"
#include "tests/fuzz/fuzz_state.h"
#include "tests/net/replies.h"

namespace fs = std::filesystem;

namespace {

const Tag kAdapter = DeviceTagFor(10, 0, 0, 5);
const Tag kOther = DeviceTagFor(10, 0, 0, 6, 0xB0);
const uint8_t kForeignTag[kTagSize] = {0x5A, 0x11, 0x22, 0x33, 0x44, 0x56, 10, 0, 0, 1};

void Write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / ("seed-" + name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Link input: the datagrams in turn.
Bytes Steps(std::initializer_list<Bytes> datagrams) {
  Bytes input;
  for (const Bytes& datagram : datagrams) AppendDatagramStep(input, datagram);
  return input;
}

Bytes WithOpcode(Bytes datagram, uint8_t opcode) {
  datagram[0] = opcode;
  return datagram;
}

Bytes Request(int length, const uint8_t* area) {
  return Bytes(area, area + length);
}

// The datagram cut, or padded with zeros, to `length` bytes.
Bytes Resized(Bytes datagram, size_t length) {
  datagram.resize(length, 0);
  return datagram;
}

// Seeds NAME-length-20 to NAME-length-29, one for each length of the datagram in the range where
// the replies' and requests' shortest lengths lie: the address bytes end at 21, a command
// request's sub-command is byte 21, the share names start at byte 28 and the login result is
// byte 28. `input` makes the target's input of each cut.
void WriteLengthSeeds(const fs::path& dir, const std::string& name, const Bytes& datagram,
                      const std::function<Bytes(const Bytes&)>& input) {
  for (size_t length = 20; length <= 29; ++length)
    Write(dir, name + "-length-" + std::to_string(length), input(Resized(datagram, length)));
}

Bytes Bare(const Bytes& datagram) {
  return datagram;
}

void WriteSearchSeeds(const fs::path& dir) {
  const Bytes nas = SearchReply(kFuzzClientTag, kAdapter, "nas");
  Write(dir, "two-adapters",
        Steps({nas, SearchReply(kFuzzClientTag, kOther, "", "255.255.0.0", "10.0.255.254", '1'),
               nas}));
  Bytes mixed = Steps({SearchReply(kForeignTag, kAdapter, "intruder"), WithOpcode(nas, 4)});
  mixed.insert(mixed.end(), {0xFF, 0xFF, 0xFE, 0xFF});  // a failed receive, then nothing
  AppendDatagramStep(mixed, Bytes(nas.begin(), nas.begin() + 30));
  AppendDatagramStep(mixed, nas);
  Write(dir, "foreign-and-cut", mixed);
  // Just short of the client tag, and of the name's length field, before the whole reply.
  Write(dir, "cut-at-the-tag-and-the-fields",
        Steps({Resized(nas, kClientTagOffset + kTagSize - 1), Resized(nas, kTextOffset - 1), nas}));
}

// A command target's input for one cut reply: the cut, then the whole reply, so that a cut that
// is dropped leaves the exchange waiting for the one behind it.
std::function<Bytes(const Bytes&)> ThenWhole(const Bytes& whole) {
  return [whole](const Bytes& cut) { return Steps({cut, whole}); };
}

void WriteCommandSeeds(const fs::path& corpus) {
  const Bytes login = DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, {1});
  Write(corpus / "login_reply", "accepted",
        Steps({SearchReply(kFuzzClientTag, kAdapter, "nas"), login}));
  Write(corpus / "login_reply", "other-tag-then-0xff",
        Steps({DeviceReply(kDeviceReply, kForeignTag, kAdapter, {1}),
               DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, {0xFF})}));
  WriteLengthSeeds(corpus / "login_reply", "accepted", login, ThenWhole(login));
  // The CLI's login hears on after an answer: a second one, from another identity.
  Write(corpus / "login_answers", "refused-then-accepted-by-another",
        Steps({DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, {0}),
               DeviceReply(kDeviceReply, kFuzzClientTag, kOther, {1})}));
  WriteLengthSeeds(corpus / "login_answers", "accepted", login, ThenWhole(login));

  const Bytes shares =
      DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, Text("music::video:music:Music:"));
  Write(corpus / "share_list_reply", "shares",
        Steps({DeviceReply(kDeviceReply, kFuzzClientTag, kOther, Text("wrong")), shares}));
  Write(corpus / "share_list_reply", "long-name",
        Steps({DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter,
                           Text(std::string(64, 'x') + ":ok"))}));
  WriteLengthSeeds(corpus / "share_list_reply", "shares", shares, ThenWhole(shares));

  const Bytes leased = DeviceReply(kAddressReply, kFuzzClientTag, DeviceTagFor(10, 0, 0, 77));
  Write(corpus / "dhcp_reply", "leased", Steps({WithOpcode(login, 9), leased}));
  WriteLengthSeeds(corpus / "dhcp_reply", "leased", leased, ThenWhole(leased));
  const Bytes moved = DeviceReply(kAddressReply, kFuzzClientTag, DeviceTagFor(10, 0, 0, 9));
  Write(corpus / "static_address_reply", "old-then-new",
        Steps({DeviceReply(kAddressReply, kFuzzClientTag, kAdapter), moved}));
  WriteLengthSeeds(corpus / "static_address_reply", "moved", moved, ThenWhole(moved));

  // The split reads the datagram itself.
  Write(corpus / "share_names", "shares", shares);
  Write(corpus / "share_names", "zero-inside", Concat(shares, Concat(Bytes{0}, Text("hidden"))));
  WriteLengthSeeds(corpus / "share_names", "shares", shares, Bare);
}

void WriteRequestSeeds(const fs::path& dir) {
  uint8_t area[kPacketAreaSize] = {};
  Write(dir, "search", Request(BuildSearchRequest(area, kFuzzClientTag), area));
  const Bytes login =
      Request(BuildLoginRequest(area, kFuzzClientTag, kAdapter.bytes, "admin", "secret"), area);
  Write(dir, "login", login);
  WriteLengthSeeds(dir, "login", login, Bare);
  const Bytes shareList =
      Request(BuildShareListRequest(area, kFuzzClientTag, kAdapter.bytes), area);
  Write(dir, "share-list", shareList);
  WriteLengthSeeds(dir, "share-list", shareList, Bare);
  const Bytes dhcp = Request(BuildDhcpRequest(area, kFuzzClientTag, kAdapter.bytes), area);
  Write(dir, "dhcp", dhcp);
  Write(dir, "dhcp-cut-before-the-fields", Resized(dhcp, kTextOffset - 1));
  Write(dir, "static",
        Request(BuildStaticAddressRequest(area, kFuzzClientTag, kAdapter.bytes, kFuzzNewIp,
                                          kFuzzNewNetmask, kFuzzNewGateway),
                area));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_DIR\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  WriteSearchSeeds(corpus / "search_reply");
  WriteSearchSeeds(corpus / "listen_search");
  Bytes many;  // more adapters than the listening target's limit of 4, and one again
  for (uint8_t host = 1; host <= 6; ++host)
    AppendDatagramStep(many, SearchReply(kFuzzClientTag, DeviceTagFor(10, 0, 1, host), "nas"));
  AppendDatagramStep(many, SearchReply(kFuzzClientTag, DeviceTagFor(10, 0, 1, 1), "again"));
  Write(corpus / "listen_search", "more-than-the-limit", many);
  WriteCommandSeeds(corpus);
  WriteRequestSeeds(corpus / "sim_requests");
  return 0;
}
