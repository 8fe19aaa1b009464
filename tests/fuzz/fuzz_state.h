#pragma once
// The device-link state that every exchange target starts from; the seeds are written for it.

#include <cstdint>

#include "net/protocol.h"

constexpr uint8_t kFuzzClientTag[kTagSize] = {0x5A, 0x11, 0x22, 0x33, 0x44, 0x55, 10, 0, 0, 1};
// The adapter that commands address, and a second one listed after it.
constexpr uint8_t kFuzzAdapterTag[kTagSize] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 10, 0, 0, 5};
constexpr uint8_t kFuzzOtherAdapterTag[kTagSize] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5,
                                                    10,   0,    0,    6};
constexpr const char kFuzzAdapterIp[] = "10.0.0.5";
constexpr const char kFuzzNewIp[] = "10.0.0.9";
constexpr const char kFuzzNewNetmask[] = "255.255.0.0";
constexpr const char kFuzzNewGateway[] = "10.0.255.254";

// Fresh state: the client tag above, both adapters listed, the first one addressed, the
// administrator's credentials and the pending static settings filled in.
void StartFromKnownState();

// Ends the run with the reason when a property of the code under test does not hold; the
// fuzzer keeps the input that did it.
void Require(bool holds, const char* what);
