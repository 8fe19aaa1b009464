/*
 * Logs in to a found adapter as admin, first with the empty password, then with the given or a
 * typed one. JudgeLogin's verdict on each attempt's answers decides what happens next. Accepted
 * ends in kDone, while unanswered or disagreeing answers end in a network failure at once. Only a
 * refusal by the adapter alone lets another password be tried. A --password or --password-file
 * value is sent once; a typed one is tried up to kPasswordTries times, each refusal but the last
 * echoed on stderr before the next prompt.
 */
#include "cli/device/administrator_login.h"

#include <optional>

#include "cli/adapters/found_adapters.h"
#include "cli/command_line/argument_values.h"
#include "cli/device/login_verdict.h"
#include "cli/output/report.h"
#include "net/adapter_commands.h"

namespace {

std::string AdapterText(const FoundAdapter& adapter) {
  return QuotedText(adapter.name) + " at " + adapter.ip;
}

LoginAnswers Attempt(Session& session, const FoundAdapter& adapter, const char* password) {
  Credentials credentials;
  CopyText(credentials.userName, "admin");
  CopyText(credentials.password, password);
  return LogInAndListen(session.LinkStack(), session.ClientTag(), TargetOf(adapter), credentials);
}

// The end of a login that was neither accepted nor refused by the adapter alone.
ExitStatus FailUnclear(Session& session, const FoundAdapter& adapter, LoginVerdict verdict,
                       const LoginAnswers& answers) {
  // Every other verdict that reaches here is reported as disagreeing answers, with the hint to use
  // a trusted LAN or --target.
  if (verdict == LoginVerdict::kUnanswered)
    return session.Fail(FailureKind::kNetwork, "no answer to the login from " + AdapterText(adapter));
  return session.Fail(FailureKind::kNetwork,
                      "the answers to the login to " + AdapterText(adapter) + " disagree (" +
                          LoginAnswersText(answers) +
                          "): a host on the LAN may be forging them, so nothing more is sent",
                      "the password travels in clear to every host on the LAN: use the adapter "
                      "on a LAN you trust, or --target " +
                          adapter.ip + " where the switch keeps unicast to one port",
                      {});
}

// How a login ends where its answers settle it (accepted, or neither accepted nor refused by
// the adapter alone); nothing where the adapter alone refused the password.
std::optional<ExitStatus> Settled(Session& session, const FoundAdapter& adapter,
                                  const LoginAnswers& answers) {
  const LoginVerdict verdict = JudgeLogin(answers, adapter);
  if (verdict == LoginVerdict::kAccepted) return kDone;
  if (verdict != LoginVerdict::kRefused) return FailUnclear(session, adapter, verdict, answers);
  return std::nullopt;
}

}  // namespace

ExitStatus LogInAsAdministrator(Session& session, const FoundAdapter& adapter) {
  const CliOptions& options = session.Options();
  // Only a refusal of the empty password by the adapter alone goes on to the loop.
  if (const auto end = Settled(session, adapter, Attempt(session, adapter, ""))) return *end;

  const std::string refused = "Wrong administrator password input! (refused by " +
                              AdapterText(adapter) + ", " + IdentityText(adapter.identity) + ")";
  const std::string prompt = "Administrator password for " + AdapterText(adapter) + ": ";
  for (int tries = 1;; ++tries) {
    const std::optional<std::string> password =
        options.password ? options.password
                         : session.Platform().user.promptPassword(prompt.c_str());
    // No password on the first try means there was nothing beyond the empty one to send, so the
    // message names each way to give one.
    if (!password && tries == 1)
      return session.Fail(FailureKind::kRefused,
                          "the adapter refused the empty administrator password; give its "
                          "password with --password-file FILE, --password P, or at a terminal");
    if (!password) return session.Fail(FailureKind::kRefused, refused);
    // A too-long password ends the login before anything is sent, rather than prompting again.
    if (const auto error = PasswordLengthError(*password)) return session.Fail(FailureKind::kRefused, *error);
    if (const auto end = Settled(session, adapter, Attempt(session, adapter, password->c_str())))
      return *end;
    // A given password would be the same text again, so its first refusal ends the login; a typed
    // one ends on the third refusal.
    if (options.password || tries == kPasswordTries)
      return session.Fail(FailureKind::kRefused, refused,
                          "check the adapter's administrator password and try again; if it is "
                          "lost, reset the adapter to its factory settings",
                          {});
    session.Err("dunmere-cli: " + refused + "\n");
  }
}
