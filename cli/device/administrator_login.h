#pragma once
// The login that dhcp and static make before their change.

#include "cli/session/session.h"
#include "net/link_values.h"

// Tries of a typed administrator password: a typing slip costs no new search.
constexpr int kPasswordTries = 3;

// Logs in as "admin" with the empty password, then with --password (or --password-file) or, at
// a terminal, with a typed password, up to kPasswordTries times. Another password is sent only
// after an unambiguous refusal (JudgeLogin); when the answers disagree nothing more is sent.
// kDone once the adapter accepted; else the failure, reported.
ExitStatus LogInAsAdministrator(Session& session, const FoundAdapter& adapter);
