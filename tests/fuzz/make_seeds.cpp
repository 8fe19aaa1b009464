// Writes the seed inputs of every fuzz target: valid replies (and requests, for the simulator's
// reader) as an adapter and the program send them, with a few of the usual neighbours (another
// opcode, another client tag, a cut reply). Usage: fuzz_seeds CORPUS_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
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

void WriteSearchSeeds(const fs::path& dir) {
  const Bytes nas = SearchReply(kFuzzClientTag, kAdapter, "nas");
  Write(dir, "two-adapters", Steps({nas, SearchReply(kFuzzClientTag, kOther, "", "255.255.0.0",
                                                     "10.0.255.254", '1'),
                                    nas}));
  Bytes mixed = Steps({SearchReply(kForeignTag, kAdapter, "intruder"), WithOpcode(nas, 4)});
  mixed.insert(mixed.end(), {0xFF, 0xFF, 0xFE, 0xFF});  // a failed receive, then nothing
  AppendDatagramStep(mixed, Bytes(nas.begin(), nas.begin() + 30));
  AppendDatagramStep(mixed, nas);
  Write(dir, "foreign-and-cut", mixed);
}

void WriteCommandSeeds(const fs::path& corpus) {
  const Bytes login = DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, {1});
  Write(corpus / "login_reply", "accepted",
        Steps({SearchReply(kFuzzClientTag, kAdapter, "nas"), login}));
  Write(corpus / "login_reply", "other-tag-then-0xff",
        Steps({DeviceReply(kDeviceReply, kForeignTag, kAdapter, {1}),
               DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter, {0xFF})}));

  const Bytes shares = DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter,
                                   Text("music::video:music:Music:"));
  Write(corpus / "share_list_reply", "shares",
        Steps({DeviceReply(kDeviceReply, kFuzzClientTag, kOther, Text("wrong")), shares}));
  Write(corpus / "share_list_reply", "long-name",
        Steps({DeviceReply(kDeviceReply, kFuzzClientTag, kAdapter,
                           Text(std::string(64, 'x') + ":ok"))}));

  Write(corpus / "dhcp_reply", "leased",
        Steps({WithOpcode(login, 9),
               DeviceReply(kAddressReply, kFuzzClientTag, DeviceTagFor(10, 0, 0, 77))}));
  Write(corpus / "static_address_reply", "old-then-new",
        Steps({DeviceReply(kAddressReply, kFuzzClientTag, kAdapter),
               DeviceReply(kAddressReply, kFuzzClientTag, DeviceTagFor(10, 0, 0, 9))}));

  // The split reads the datagram itself.
  Write(corpus / "share_names", "shares", shares);
  Write(corpus / "share_names", "zero-inside",
        Concat(shares, Concat(Bytes{0}, Text("hidden"))));
}

void WriteRequestSeeds(const fs::path& dir) {
  uint8_t area[kPacketAreaSize] = {};
  Write(dir, "search", Request(BuildSearchRequest(area, kFuzzClientTag), area));
  Write(dir, "login", Request(BuildLoginRequest(area, kFuzzClientTag, kAdapter.bytes, "admin",
                                                "secret"),
                              area));
  Write(dir, "share-list", Request(BuildShareListRequest(area, kFuzzClientTag, kAdapter.bytes),
                                   area));
  Write(dir, "dhcp", Request(BuildDhcpRequest(area, kFuzzClientTag, kAdapter.bytes), area));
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
  WriteCommandSeeds(corpus);
  WriteRequestSeeds(corpus / "sim_requests");
  return 0;
}
