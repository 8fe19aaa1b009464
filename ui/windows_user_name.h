#pragma once
// The logged-on Windows user's name, which the share login shows on the 98 family and ME.
// Tests install a query that answers with a name of their own.

#include <functional>
#include <optional>
#include <string>

// The name from the installed query, by default GetUserNameA; nullopt when none is given.
std::optional<std::string> GetWindowsUserName();

using UserNameQuery = std::function<std::optional<std::string>()>;
// Installs `query` (an empty one restores GetUserNameA); returns the one it replaces.
UserNameQuery SetUserNameQuery(UserNameQuery query);
