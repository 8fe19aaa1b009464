/*
 * Keeps the window's one endpoint and an optional installed link in function-local statics.
 * WindowLink uses the installed link first, then the open endpoint. With neither, it uses a closed
 * link that sends nothing and only waits.
 */
#include "net/window_link.h"

#include <cstring>
#include <memory>
#include <utility>

#include "net/endpoint.h"
#include "net/link_state.h"
#include "net/real_time.h"

namespace {

std::unique_ptr<Endpoint>& WindowEndpoint() {
  static std::unique_ptr<Endpoint> endpoint;
  return endpoint;
}

Link*& InstalledLink() {
  static Link* link = nullptr;
  return link;
}

// Before start-up and after shutdown: nothing leaves and nothing is heard.
class ClosedLink : public Link {
 public:
  void Send(const uint8_t*, int) override {}
  PollResult Poll(ReceiveArea&) override {
    // The 10 ms pause stops a poll loop on this link from spinning until its deadline.
    Pause(10);
    return {PollOutcome::kNoDatagram, 0};
  }
  void Pause(int milliseconds) override { PauseMilliseconds(milliseconds); }
  int64_t NowMilliseconds() override { return MonotonicMilliseconds(); }
};

}  // namespace

bool NetworkStartup() {
  EndpointOpening opening = OpenSocketEndpoint(EndpointConfig());
  if (!opening.endpoint) return false;
  // The tag and address text are read before the endpoint is moved out, since the move leaves
  // opening.endpoint empty.
  std::memcpy(g_link.clientTag, opening.endpoint->ClientTag().data(), kTagSize);
  CopyText(g_link.localAddressText, opening.endpoint->LocalAddressText());
  WindowEndpoint() = std::move(opening.endpoint);
  return true;
}

void NetworkShutdown() {
  // Resetting the pointer destroys the endpoint, and WindowEndpointLink falls back to the closed
  // link.
  WindowEndpoint().reset();
}

Link& WindowLink() {
  return InstalledLink() ? *InstalledLink() : WindowEndpointLink();
}

Link& WindowEndpointLink() {
  static ClosedLink closed;
  if (WindowEndpoint()) return *WindowEndpoint();
  return closed;
}

Link* SetWindowLink(Link* link) {
  // Returns the previously installed link, so a test can put it back.
  return std::exchange(InstalledLink(), link);
}

ClientTagBytes WindowClientTag() {
  ClientTagBytes tag;
  std::memcpy(tag.data(), g_link.clientTag, kTagSize);
  return tag;
}
