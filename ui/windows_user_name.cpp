/*
 * Returns the installed query's answer when one is set, or else GetUserNameA's name, which is
 * nullopt on failure. The query is a function-local static shared by both functions.
 */
#include "ui/windows_user_name.h"

#include <utility>

#include <windows.h>

namespace {

UserNameQuery& InstalledQuery() {
  static UserNameQuery query;
  return query;
}

std::optional<std::string> AskTheSystem() {
  char buffer[128] = {};
  DWORD size = sizeof buffer;
  if (!::GetUserNameA(buffer, &size)) return std::nullopt;
  return std::string(buffer);
}

}  // namespace

std::optional<std::string> GetWindowsUserName() {
  return InstalledQuery() ? InstalledQuery()() : AskTheSystem();
}

UserNameQuery SetUserNameQuery(UserNameQuery query) {
  return std::exchange(InstalledQuery(), std::move(query));
}
