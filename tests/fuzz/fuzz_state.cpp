/*
 * Resets the device-link state to the fixed values the seeds are written for, and ends a run on a
 * broken property.
 */
#include "tests/fuzz/fuzz_state.h"

#include <cstdio>
#include <cstdlib>

#include "net/discovery.h"
#include "net/link_state.h"
#include "tests/support/link_state_setup.h"

void StartFromKnownState() {
  ResetDeviceLinkState();
  UseClientTag(kFuzzClientTag);
  AppendAdapter("nas", kFuzzAdapterIp, "255.255.255.0", "10.0.0.254", "0", kFuzzAdapterTag);
  AppendAdapter("other", "10.0.0.6", "255.255.255.0", "10.0.0.254", "1", kFuzzOtherAdapterTag);
  // The working address is the first adapter's, the one commands address.
  UseWorkingAddress(kFuzzAdapterIp);
  UseCredentials("admin", "secret");
  UsePendingSettings(kFuzzNewIp, kFuzzNewNetmask, kFuzzNewGateway);
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  // abort makes the fuzzer treat the run as a crash.
  std::abort();
}
