/*
 * Turns each request into a Response. Handle drops expired logins and stays silent while a restart
 * lasts. It answers a search from any client and passes other kinds, if they carry this adapter's
 * device tag, to Login, ShareList or ChangeAddress. Those build one reply with the encoders and
 * hand it to Shape, which applies the output knobs and sets the delays. The address, netmask,
 * gateway and DHCP flag start from the settings and change only in ChangeAddress; the device tag
 * contains the address, so a change also changes the tag that later commands must carry.
 */
#include "sim/adapter.h"

#include <algorithm>
#include <cstdio>

namespace {

// A text from the wire as it may appear inside one log line: printable ASCII as it is, every
// other byte (and the backslash) as \xNN, so that no request can add or forge a line.
std::string LogSafe(const std::string& text) {
  std::string safe;
  for (const unsigned char byte : text) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      safe += static_cast<char>(byte);
    } else {
      char escaped[5];
      // Four characters and the terminator fit exactly, so a newline becomes \x0a and a backslash
      // \x5c, and an escaped byte can never be read back as a literal one.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      safe += escaped;
    }
  }
  return safe;
}

}  // namespace

SimulatedAdapter::SimulatedAdapter(AdapterSettings settings)
    : settings_(std::move(settings)),
      ip_(settings_.ip),
      netmask_(settings_.netmask),
      gateway_(settings_.gateway),
      dhcp_(settings_.dhcp) {}

Tag SimulatedAdapter::DeviceTag() const {
  Tag tag{};
  // The identity bytes come first and the current address follows them, so a tag taken before an
  // address change no longer matches in Handle.
  std::copy(settings_.identity.begin(), settings_.identity.end(), tag.begin());
  std::copy(ip_.begin(), ip_.end(), tag.begin() + settings_.identity.size());
  return tag;
}

AdapterDescription SimulatedAdapter::Description() const {
  return {DeviceTag(), dhcp_ ? '1' : '0', netmask_, gateway_, settings_.name};
}

Response SimulatedAdapter::Handle(const Request& request, int64_t nowMs) {
  logins_.DropExpired(nowMs);
  // During the silence every request, searches included, gets only a note. Because restartEndsMs_
  // starts at 0, nothing is silenced before the first change on a clock above zero.
  if (nowMs < restartEndsMs_)
    return {{}, settings_.name + ": restarting after its address change, request not answered"};
  if (request.kind == RequestKind::kSearch) return Search(request);
  // A command for another tag gets an empty Response, with no note.
  if (request.deviceTag != DeviceTag()) return {};
  if (settings_.knobs.silentToCommands) return {{}, settings_.name + ": silent to commands"};
  switch (request.kind) {
    case RequestKind::kLogin: return Login(request, nowMs);
    case RequestKind::kShareList: return ShareList(request);
    // Any kind not named above goes here, and ChangeAddress treats every kind other than kDhcp as
    // a static address.
    default: return ChangeAddress(request, nowMs);
  }
}

Response SimulatedAdapter::Search(const Request& request) {
  const AdapterKnobs& knobs = settings_.knobs;
  // searchesAnswered_ grows only when a search is answered. With searchAnswers 2, the first two
  // are answered and each later one is only noted; a negative value never limits.
  if (knobs.searchAnswers >= 0 && searchesAnswered_ >= knobs.searchAnswers)
    return {{}, settings_.name + ": search not answered (answers used up)"};
  ++searchesAnswered_;
  return {Shape(EncodeSearchReply(request.clientTag, Description()), knobs.searchDelayMs, false),
          {}};
}

Response SimulatedAdapter::Login(const Request& request, int64_t nowMs) {
  const bool accepted = request.user == "admin" && request.password == settings_.adminPassword;
  if (accepted) {
    logins_.Accept(request.clientTag, nowMs);
  } else {
    logins_.End(request.clientTag);
  }
  // A refused login still gets a reply, with result byte 0; loginResult sets only the byte of an
  // accepted one.
  const uint8_t result = accepted ? settings_.knobs.loginResult : 0;
  return {Shape(EncodeLoginReply(request.clientTag, DeviceTag(), result),
                settings_.knobs.commandDelayMs, true),
          settings_.name + (accepted ? ": login accepted" : ": login refused") + " for '" +
              LogSafe(request.user) + "'"};
}

Response SimulatedAdapter::ShareList(const Request& request) {
  return {Shape(EncodeShareListReply(request.clientTag, DeviceTag(), settings_.shares),
                settings_.knobs.commandDelayMs, true),
          {}};
}

Response SimulatedAdapter::ChangeAddress(const Request& request, int64_t nowMs) {
  const AdapterKnobs& knobs = settings_.knobs;
  // Unanswered rather than answered with the old address: the client takes any address reply
  // to a DHCP command as success.
  if (knobs.loginRequired && !logins_.Active(request.clientTag, nowMs))
    return {
        {},
        settings_.name + ": address command refused, no login from this client in the last minute"};
  // This is checked before the static address checks and changes nothing, so even an invalid
  // address gets the old-address reply.
  if (knobs.reportOldAddress)
    return {Shape(EncodeAddressReply(request.clientTag, DeviceTag()), knobs.commandDelayMs, true),
            settings_.name + ": address command ignored, old address reported"};
  // Unanswered too: an adapter that took such an address could not be reached, or would
  // answer from a group or loopback address.
  if (request.kind == RequestKind::kStaticAddress)
    if (auto problem = StaticAddressProblem(request.newIp, request.newNetmask, request.newGateway))
      return {{}, settings_.name + ": static address refused, " + *problem};
  // A DHCP command takes the lease from the settings and reads none of the request's new fields.
  if (request.kind == RequestKind::kDhcp) {
    ip_ = settings_.leaseIp;
    netmask_ = settings_.leaseNetmask;
    gateway_ = settings_.leaseGateway;
    dhcp_ = true;
  } else {
    ip_ = request.newIp;
    netmask_ = request.newNetmask;
    gateway_ = request.newGateway;
    dhcp_ = false;
  }
  // With restartSilenceMs 3000 and nowMs 10000, every request before 13000 goes unanswered; with 0
  // the adapter answers again at once.
  restartEndsMs_ = nowMs + knobs.restartSilenceMs;
  // The reply is encoded after the change, so its device tag already carries the new address.
  return {Shape(EncodeAddressReply(request.clientTag, DeviceTag()), knobs.commandDelayMs, true),
          settings_.name + ": now " + FormatIpv4(ip_) + " netmask " + FormatIpv4(netmask_) +
              " gateway " + FormatIpv4(gateway_) + (dhcp_ ? " (DHCP)" : " (static)")};
}

std::vector<Outgoing> SimulatedAdapter::Shape(Datagram reply, int delayMs, bool isCommand) const {
  const AdapterKnobs& knobs = settings_.knobs;
  if (knobs.wrongClientTag) reply[kClientTagOffset] ^= 0xFF;
  // A truncateTo at or above the reply's size leaves it whole.
  if (knobs.truncateTo >= 0 && size_t(knobs.truncateTo) < reply.size())
    reply.resize(knobs.truncateTo);
  // The zeros come after truncation: a reply cut to 10 bytes with overlongBy 4 leaves as 14 bytes.
  reply.insert(reply.end(), size_t(knobs.overlongBy), 0);

  std::vector<Outgoing> out;
  const int floodMs = isCommand ? knobs.floodMs : knobs.searchFloodMs;
  // The copies overwrite the first byte, so an empty reply gets none.
  if (floodMs > 0 && !reply.empty()) {
    Datagram foreign = reply;
    foreign[0] = static_cast<uint8_t>(knobs.floodOpcode);
    // With delayMs 5 and floodMs 5, flood copies go at 5, 7 and 9, and the reply moves to 10.
    for (int at = 0; at < floodMs; at += kFloodIntervalMs) out.push_back({delayMs + at, foreign});
    delayMs += floodMs;
  }
  // The foreign copy shares the reply's delay and goes just before it in the list, after any
  // flood.
  if (knobs.foreignFirstOpcode >= 0 && !reply.empty()) {
    Datagram foreign = reply;
    foreign[0] = static_cast<uint8_t>(knobs.foreignFirstOpcode);
    out.push_back({delayMs, foreign});
  }
  out.push_back({delayMs, std::move(reply)});
  return out;
}
