#pragma once
// Adapters that answer at one address. A search lists one adapter per address, the first to
// answer: another adapter given the same address vanishes from every list, and the commands
// reach only the listed one. So every search reply that the active link delivers is noted here
// by address and identity, apart from the list.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/link.h"

struct SharedAddress {
  std::string ip;
  std::vector<std::array<uint8_t, 6>> identities;  // in the order they first answered
};

class SharedAddressLog {
 public:
  // Notes that the adapter with this identity answered at the address (its DeviceTag's last four
  // bytes). At most kListenedAdaptersLimit addresses and 16 identities an address are kept,
  // whatever a flood of replies carries; a reply costs one lookup, as a search's own does.
  void Take(const uint8_t address[4], const std::array<uint8_t, 6>& identity);
  // The addresses at which more than one identity answered, in the order they were shared.
  const std::vector<SharedAddress>& Shared() const { return shared_; }
  // The address at which the identity answered after another one, or empty.
  std::string AddressAnsweredSecond(const std::array<uint8_t, 6>& identity) const;

 private:
  std::unordered_map<uint32_t, std::array<uint8_t, 6>> firstIdentity_;  // by address
  std::vector<SharedAddress> shared_;
  std::unordered_map<uint32_t, size_t> sharedIndex_;  // address to its place in shared_
};

// The active link while it lives: passes everything on to the link it replaced, and notes the
// address and identity of each search reply for this instance in the log.
class SharedAddressLink : public Link {
 public:
  explicit SharedAddressLink(SharedAddressLog& log);
  ~SharedAddressLink() override;
  SharedAddressLink(const SharedAddressLink&) = delete;
  SharedAddressLink& operator=(const SharedAddressLink&) = delete;

  void Send(const uint8_t* bytes, int count) override { below_.Send(bytes, count); }
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override { below_.Pause(milliseconds); }
  int64_t NowMilliseconds() override { return below_.NowMilliseconds(); }

 private:
  SharedAddressLog& log_;
  Link& below_;
  Link* replaced_;
};

// "2 adapters answer at IP (ID, ID): ..." with what follows and what to do.
std::string SharedAddressText(const SharedAddress& shared);
