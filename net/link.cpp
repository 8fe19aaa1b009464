#include "net/link.h"

namespace {
Link* installedLink = nullptr;
}

Link& ActiveLink() {
  return installedLink ? *installedLink : SocketLink();
}

Link* SetActiveLink(Link* link) {
  Link* replaced = installedLink;
  installedLink = link;
  return replaced;
}

void SendRequest(const uint8_t* bytes, int count) {
  ActiveLink().Send(bytes, count);
}

PollResult PollReply(ReceiveArea& area) {
  return ActiveLink().Poll(area);
}
