#pragma once
// What a dunmere-cli command line asks for, as the parser leaves it for the command to run.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/ipv4/ipv4_networks.h"
#include "net/host_address.h"

enum class CliCommand : uint8_t {
  kSearch,
  kShares,
  kDhcp,
  kStatic,
  kDoctor,
  kWatch,
  kMap,
  kUnmap,
  kDrives,
  kOpen,
  kHelp,
  kVersion
};

// Where the search requests go: the group (or --target), each interface's directed broadcast
// address, or every host address of the local subnets or of one network.
enum class SearchMode { kGroup, kBroadcast, kSweep };

struct CliOptions {
  CliCommand command = CliCommand::kHelp;
  // The adapter, for every command but search, doctor, watch, unmap and drives: by its address,
  // by its identity or by its name (then address is empty), which a search turns into its
  // address now.
  std::string address;
  std::optional<std::array<uint8_t, 6>> identity;
  std::string name;
  std::string drive;       // map, unmap: the letter and a colon, upper case (such as Q:)
  std::string share;       // map
  std::string user;        // map: --user
  bool byAddress = false;  // map: --by-address, \\ADDRESS\SHARE instead of \\NAME\SHARE
  std::string newIp, newNetmask, newGateway;
  bool force = false;                   // static: --force, past the refusals it lifts
  std::optional<int> waitMs;            // dhcp, static: --wait, in milliseconds
  std::optional<std::string> password;  // --password, or the first line of --password-file
  // --password-file: read when the command runs (ReadGivenPasswordFile), not when parsed.
  std::optional<std::string> passwordFile;
  bool json = false;
  // The network options; none given means the window's behaviour.
  std::optional<AddressOctets> bindAddress;    // --bind
  std::optional<AddressOctets> targetAddress;  // --target
  bool allInterfaces = false;                  // --all-interfaces (search only)
  std::optional<int> listenMs;                 // --timeout, in milliseconds
  std::optional<int> intervalMs;               // watch: --interval, in milliseconds
  SearchMode searchMode = SearchMode::kGroup;  // --broadcast, --sweep (search only)
  std::optional<Ipv4Network> sweepNetwork;     // --sweep CIDR; none: the local subnets
  // What the command line asks for that is done otherwise, or not safely: one line each for
  // stderr (--interval raised to one search's time; other users can read the --password-file,
  // once it is read).
  std::vector<std::string> warnings;
};

// How long a search of the CLI listens without --timeout: as long as the window's search takes
// when nothing answers, with every reply read, however many adapters answer.
constexpr int kListeningSearchMs = 1200;
// How often watch searches without --interval, unless one search takes longer.
constexpr int kWatchIntervalMs = 5000;
