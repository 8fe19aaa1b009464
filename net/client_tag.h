#pragma once
// The ClientTag: the 10 bytes that mark this instance's requests and that replies echo.

#include <cstdint>

#include "net/link_values.h"
#include "net/protocol.h"

// A fresh tag for the host's first IPv4 address.
ClientTagBytes MakeClientTag();
// The same for a chosen local address (dunmere-cli's --bind).
ClientTagBytes MakeClientTagFor(const uint8_t hostOctets[4]);

// 1 when bytes 1 to 10 of the packet equal the tag, else 0. The caller has checked that the
// packet holds them.
int MatchClientTag(const uint8_t* packet, const ClientTagBytes& clientTag);

// Six pseudo-random bytes from a generator seeded with the seed, then the four host octets.
void FillClientTag(uint32_t seed, const uint8_t hostOctets[4], uint8_t tag[kTagSize]);
