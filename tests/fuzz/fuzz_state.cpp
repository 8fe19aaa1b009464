#include "tests/fuzz/fuzz_state.h"

#include <cstdio>
#include <cstdlib>

#include "net/discovery.h"
#include "net/link_state.h"

void StartFromKnownState() {
  ResetDeviceLinkState();
  for (int i = 0; i < kTagSize; ++i) g_link.clientTag[i] = kFuzzClientTag[i];
  AppendAdapter("nas", kFuzzAdapterIp, "255.255.255.0", "10.0.0.254", "0", kFuzzAdapterTag);
  AppendAdapter("other", "10.0.0.6", "255.255.255.0", "10.0.0.254", "1", kFuzzOtherAdapterTag);
  CopyText(g_link.workingAddress, kFuzzAdapterIp);
  CopyText(g_link.credentials.userName, "admin");
  CopyText(g_link.credentials.password, "secret");
  CopyText(g_link.pendingSettings.newIp, kFuzzNewIp);
  CopyText(g_link.pendingSettings.newNetmask, kFuzzNewNetmask);
  CopyText(g_link.pendingSettings.newGateway, kFuzzNewGateway);
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}
