/*
 * Serves requests until SIGTERM or SIGINT. Each turn waits in ppoll for a datagram or the next
 * queued send time, hands a received datagram to the Lan and queues its replies, then sends
 * everything that is due. Take and SendDue share one SendQueue, and the SenderLimit applies only
 * when replies go to the sender. InstallStopSignals must run before RunLoop, because the wait
 * relies on the mask it fills.
 */
#include "sim/run_loop.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include "sim/send_queue.h"
#include "sim/sender_limit.h"

namespace {

// Set by the handler and read by the loop; volatile sig_atomic_t makes that exchange defined.
volatile sig_atomic_t g_stopRequested = 0;
sigset_t g_waitMask;  // the mask during the wait: stop signals let through

void RequestStop(int) {
  g_stopRequested = 1;
}

constexpr size_t kReceiveSize = 65536;

void Take(const SimOptions& options, Lan& lan, UdpEndpoint& endpoint, EventLog& log,
          SendQueue& queue, SenderLimit& senders, std::vector<uint8_t>& buffer) {
  uint32_t source = 0;
  uint16_t sourcePort = 0;
  const long length = endpoint.Receive(buffer.data(), buffer.size(), source, sourcePort);
  // A negative length is dropped without a log line.
  if (length < 0) return;
  const int64_t now = MonotonicMilliseconds();
  // op is the first byte, or -1 for an empty datagram.
  std::string line = "recv op=" + std::to_string(length > 0 ? buffer[0] : -1) +
                     " len=" + std::to_string(length) + " from=" + AddressText(source) + ":" +
                     std::to_string(sourcePort);
  if (options.hex) line += " hex=" + HexText(buffer.data(), size_t(length));
  log.Write(line);
  // Checked before the Lan sees the request, so a request refused here changes no adapter's state
  // and produces no reply.
  if (options.replyTo == ReplyTarget::kSender && !senders.Allow(source, now)) {
    log.Write("drop not answered: more than " + std::to_string(kRequestsPerSenderPerSecond) +
              " requests a second from " + AddressText(source) + ", whose replies go to it");
    return;
  }

  LanResponse response = lan.Receive(buffer.data(), size_t(length), now);
  if (response.decoded.status != DecodeStatus::kRequest)
    log.Write("drop " + response.decoded.problem);
  for (const std::string& note : response.notes) log.Write("note " + note);
  const bool toSender = options.replyTo == ReplyTarget::kSender;
  const uint32_t destination = toSender ? source : inet_addr(kGroupAddressText);
  const size_t replies = response.datagrams.size();
  // In sender mode the second's reply budget may cut the list: with 1000 of 1024 already taken, 30
  // wanted gives 24, and the remaining 6 are counted as dropped.
  const size_t sendable = toSender ? senders.TakeReplies(replies, now) : replies;
  if (sendable < replies)
    log.Write("drop " + std::to_string(replies - sendable) + " of " + std::to_string(replies) +
              " replies for this request: more than " +
              std::to_string(kRepliesToSendersPerSecond) + " replies a second to senders");
  size_t dropped = 0;
  for (size_t i = 0; i < sendable; ++i) {
    LanOutgoing& datagram = response.datagrams[i];
    // Each reply is due at the receive time plus its own delay; one the queue refuses is only
    // counted.
    if (!queue.Add(now + datagram.delayMs, std::move(datagram.bytes), destination,
                   std::move(datagram.adapter)))
      ++dropped;
  }
  if (dropped > 0)
    log.Write("drop " + std::to_string(dropped) + " of " +
              std::to_string(response.datagrams.size()) +
              " datagrams for this request: send queue full (at most " +
              std::to_string(kSendQueueMaxDatagrams) + " datagrams, " +
              std::to_string(kSendQueueMaxBytes) + " bytes)");
}

void SendDue(const SimOptions& options, UdpEndpoint& endpoint, EventLog& log, SendQueue& queue) {
  // Sends every datagram that is due now, earliest first, with ties leaving in the order they were
  // added.
  while (auto due = queue.TakeDue(MonotonicMilliseconds())) {
    std::string error;
    const int opcode = due->bytes.empty() ? -1 : due->bytes[0];
    if (endpoint.Send(due->bytes.data(), due->bytes.size(), due->destination, error))
      log.Write("send op=" + std::to_string(opcode) + " len=" + std::to_string(due->bytes.size()) +
                " to=" + AddressText(due->destination) + ":" + std::to_string(options.port) +
                " adapter=" + due->adapter);
    else
      log.Write("error " + error);
  }
}

}  // namespace

// SIGTERM and SIGINT are blocked everywhere except inside ppoll, and g_waitMask is the old mask
// without them. A signal that arrives while a datagram is handled stays pending until the next
// wait, which it then ends, so no signal is lost between the flag check and ppoll.
void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigprocmask(SIG_BLOCK, &stopSignals, &g_waitMask);
  sigdelset(&g_waitMask, SIGTERM);
  sigdelset(&g_waitMask, SIGINT);
}

int RunLoop(const SimOptions& options, Lan& lan, UdpEndpoint& endpoint, EventLog& log) {
  SendQueue queue;
  SenderLimit senders;
  std::vector<uint8_t> buffer(kReceiveSize);
  log.WriteAlways("ready port=" + std::to_string(options.port) + " group=" + kGroupAddressText +
            " interface=" + (options.interfaceName.empty() ? "default" : options.interfaceName) +
            " reply-to=" + (options.replyTo == ReplyTarget::kSender ? "sender" : "group") +
            " adapters=" + std::to_string(lan.Adapters().size()));
  while (!g_stopRequested) {
    pollfd readable{endpoint.Descriptor(), POLLIN, 0};
    timespec timeout{};
    timespec* wait = nullptr;  // nothing queued: wait for a datagram or a signal
    if (!queue.Empty()) {
      // Waits until the earliest send time, never a negative time: due at 1250 with now at 1000
      // gives 0 s and 250000000 ns, and an overdue datagram gives a zero timeout.
      const int64_t left = std::max<int64_t>(0, queue.NextDueMs() - MonotonicMilliseconds());
      timeout.tv_sec = left / 1000;
      timeout.tv_nsec = (left % 1000) * 1000000;
      wait = &timeout;
    }
    // Stop signals are delivered only inside this wait, where they end it with EINTR.
    const int ready = ppoll(&readable, 1, wait, &g_waitMask);
    // ready is 0 on a timeout and -1 when a signal ended the wait; due datagrams are sent in
    // either case.
    if (ready > 0 && (readable.revents & POLLIN))
      Take(options, lan, endpoint, log, queue, senders, buffer);
    SendDue(options, endpoint, log, queue);
  }
  log.WriteAlways("stop");
  return 0;
}
