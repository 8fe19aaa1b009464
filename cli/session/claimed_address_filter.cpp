/*
 * Passes each poll result on unchanged, except a search reply long enough to hold the four address
 * bytes whose claimed address lies in a non-unicast range: that becomes no datagram.
 */
#include "cli/session/claimed_address_filter.h"

#include <cstring>

#include "cli/ipv4/ipv4_networks.h"
#include "net/protocol.h"

PollResult ClaimedAddressFilter::Poll(ReceiveArea& area) {
  const PollResult result = below_.Poll(area);
  if (result.outcome != PollOutcome::kDatagram || result.length < kDeviceAddressOffset + 4 ||
      area[0] != kSearchReply)
    return result;
  AddressOctets address;
  std::memcpy(address.data(), area + kDeviceAddressOffset, address.size());
  if (NonUnicastRange({address, 32})) return {PollOutcome::kNoDatagram, 0};
  return result;
}
