#pragma once
// The device commands as values: each takes the link, this instance's tag, the adapter it is for
// and what it carries, sends one request and polls for the matching reply up to the command's
// limit. The window's AdminLogin, FetchShareList, EnableDhcp and SetStaticAddress (commands.h)
// and dunmere-cli's commands run through these.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/link.h"
#include "net/link_values.h"

// The adapter a command is for: the DeviceTag its request carries and the address its login and
// share-list replies must come from.
struct CommandTarget {
  std::array<uint8_t, kTagSize> deviceTag{};
  std::string ip;
};
CommandTarget TargetOf(const FoundAdapter& adapter);

// The adapter's login result byte (signed; non-zero means accepted), or 0 when no matching reply
// came.
int32_t LogInToAdapter(Link& link, const ClientTagBytes& clientTag, const CommandTarget& target,
                       const Credentials& credentials);

// One reply to a login that carries this instance's tag: the identity and address that its
// bytes 11 to 20 claim, and its result byte (non-zero means accepted).
struct LoginAnswer {
  AdapterIdentity identity{};
  std::string ip;
  int32_t result = 0;
};

// Every reply to one login, whoever sent it: the first kLoginAnswersKept of them, and how many
// came in all.
constexpr size_t kLoginAnswersKept = 8;
struct LoginAnswers {
  std::vector<LoginAnswer> kept;
  int heard = 0;
};

// Sends the login as LogInToAdapter does, then listens for all of the login's polls instead of
// stopping at the first matching reply: a second answer means that another host answers in the
// adapter's name, which only the caller can weigh.
LoginAnswers LogInAndListen(Link& link, const ClientTagBytes& clientTag,
                            const CommandTarget& target, const Credentials& credentials);

// The share names of the reply, each once, in the reply's order; nothing when no matching reply
// came.
std::optional<std::vector<std::string>> ReadShareList(Link& link, const ClientTagBytes& clientTag,
                                                      const CommandTarget& target);

// The address that the adapter's reply reports, or nothing when no reply came.
std::optional<std::string> RequestDhcp(Link& link, const ClientTagBytes& clientTag,
                                       const CommandTarget& target);

// True when a reply reporting settings.newIp came.
bool RequestStaticAddress(Link& link, const ClientTagBytes& clientTag, const CommandTarget& target,
                          const PendingSettings& settings);
