/*
 * Judges the answers to one login and renders them as text for a person, treating unseen answers
 * as a dispute.
 */
#include "cli/device/login_verdict.h"

#include <algorithm>

#include "cli/adapters/found_adapters.h"

LoginVerdict JudgeLogin(const LoginAnswers& answers, const FoundAdapter& adapter) {
  if (answers.heard == 0) return LoginVerdict::kUnanswered;
  // Answers beyond those kept are unseen: they may say anything.
  if (size_t(answers.heard) > answers.kept.size()) return LoginVerdict::kDisputed;
  const auto fromElsewhere = [&adapter](const LoginAnswer& answer) {
    // An answer that differs from the selected adapter in either address or identity counts as
    // coming from elsewhere.
    return answer.ip != adapter.ip || answer.identity != adapter.identity;
  };
  if (std::any_of(answers.kept.begin(), answers.kept.end(), fromElsewhere))
    return LoginVerdict::kDisputed;
  const auto accepts = [](const LoginAnswer& answer) { return answer.result != 0; };
  if (std::all_of(answers.kept.begin(), answers.kept.end(), accepts))
    return LoginVerdict::kAccepted;
  // A refusal is believed only as the sole answer. For example, two kept answers from the adapter,
  // one accepting and one refusing, give kDisputed.
  return answers.heard == 1 ? LoginVerdict::kRefused : LoginVerdict::kDisputed;
}

std::string LoginAnswersText(const LoginAnswers& answers) {
  std::string text;
  for (const LoginAnswer& answer : answers.kept)
    text += std::string(text.empty() ? "" : "; ") + (answer.result ? "accepted" : "refused") +
            " at " + answer.ip + " (" + IdentityText(answer.identity) + ")";
  // Answers heard but not kept are counted at the end; with 5 heard and 3 kept, the text ends ";
  // and 2 more".
  if (size_t(answers.heard) > answers.kept.size())
    text += "; and " + std::to_string(answers.heard - int(answers.kept.size())) + " more";
  return text;
}
