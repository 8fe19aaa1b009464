/*
 * Probes many TCP ports at once without blocking. StartConnection begins each connect on a
 * non-blocking socket and returns it only while the connect is in progress. ProbeTcpPorts then
 * polls all the pending sockets together under one shared deadline. Each one is closed the moment
 * its answer is known.
 */
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "cli/host/share_reach.h"
#include "net/real_time.h"

namespace {

// A connection under way: its socket, or the answer it already has.
int StartConnection(const PortProbe& probe, PortAnswer& answer) {
  // SOCK_NONBLOCK makes connect return at once, with EINPROGRESS, rather than wait for the
  // handshake.
  const int socketHandle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socketHandle < 0) {
    answer = PortAnswer::kNotTried;
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(probe.port);
  std::memcpy(&to.sin_addr, probe.address.data(), 4);
  // A connect can complete at once, as to a local address; the answer is then final and the socket
  // is closed.
  if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    answer = PortAnswer::kAccepts;
  } else if (errno == EINPROGRESS) {
    answer = PortAnswer::kSilent;  // until it answers
    return socketHandle;
  } else {
    answer = PortAnswer::kRefuses;
  }
  close(socketHandle);
  return -1;
}

}  // namespace

std::vector<PortAnswer> ProbeTcpPorts(const std::vector<PortProbe>& probes, int waitMs) {
  // Probes that never get a socket keep kNotTried.
  std::vector<PortAnswer> answers(probes.size(), PortAnswer::kNotTried);
  std::vector<pollfd> pending;
  // Maps each entry of pending back to its probe's index in answers.
  std::vector<size_t> probeOf;
  for (size_t i = 0; i < probes.size(); ++i) {
    const int socketHandle = StartConnection(probes[i], answers[i]);
    if (socketHandle < 0) continue;
    pending.push_back({socketHandle, POLLOUT, 0});
    probeOf.push_back(i);
  }
  const int64_t deadline = MonotonicMilliseconds() + waitMs;
  size_t open = pending.size();
  // The time left is recomputed from the one deadline after every poll, so an interrupted or
  // partly answered poll never extends the total. With waitMs 500 and a poll that returns after
  // 120 ms, the next poll waits about 380 ms.
  for (int64_t left = waitMs; open > 0 && left > 0; left = deadline - MonotonicMilliseconds()) {
    // On any error but EINTR the wait is abandoned, and the probes still pending stay kSilent.
    if (poll(pending.data(), pending.size(), static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (size_t k = 0; k < pending.size(); ++k) {
      // poll ignores a negative fd and reports revents 0 for it, so closed entries are skipped
      // here too.
      if (pending[k].fd < 0 || pending[k].revents == 0) continue;
      int error = 0;
      socklen_t length = sizeof error;
      // SO_ERROR holds the outcome of the non-blocking connect: 0 once it has connected, else the
      // reason it failed.
      getsockopt(pending[k].fd, SOL_SOCKET, SO_ERROR, &error, &length);
      answers[probeOf[k]] = error == 0 ? PortAnswer::kAccepts : PortAnswer::kRefuses;
      close(pending[k].fd);
      pending[k].fd = -1;  // poll skips it from now on
      --open;
    }
  }
  // These got no answer before the deadline; their answer stays kSilent.
  for (const pollfd& still : pending)
    if (still.fd >= 0) close(still.fd);
  return answers;
}
