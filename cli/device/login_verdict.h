#pragma once
// What the answers to one login say. Any LAN host can answer a login in the adapter's name, and
// a forged refusal would have the CLI ask for, and send in clear, one password after another:
// a refusal counts only when it is the one answer, from the adapter's address and identity.

#include <string>

#include "net/adapter_commands.h"
#include "net/link_values.h"

enum class LoginVerdict {
  kAccepted,    // every answer accepts, each from the adapter's address and identity
  kRefused,     // exactly one answer, a refusal, from the adapter's address and identity
  kUnanswered,  // no answer at all
  kDisputed,    // answers disagree, more than one refuses, or one claims another adapter
};

LoginVerdict JudgeLogin(const LoginAnswers& answers, const FoundAdapter& adapter);

// The answers for a person, such as "refused at 10.0.0.2 (02:00:5e:10:00:01); accepted at
// 10.0.0.2 (02:00:5e:10:00:01)", with the count of those not kept.
std::string LoginAnswersText(const LoginAnswers& answers);
