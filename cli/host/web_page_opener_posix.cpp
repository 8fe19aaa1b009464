// The desktop's opener, xdg-open, which hands the URL to the user's browser and returns.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "cli/host/web_page_opener.h"
#include "forms/web_page.h"

extern char** environ;

std::string OpenWebPage(const char* adapterIp) {
  // A writable array, because posix_spawnp's argv takes non-const strings.
  char opener[] = "xdg-open";
  std::string argument = WebPageUrl(adapterIp);
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t child;
  // posix_spawnp searches PATH and returns an error number rather than setting errno.
  if (const int error = posix_spawnp(&child, opener, nullptr, nullptr, argv, environ))
    return std::string("cannot start xdg-open: ") + std::strerror(error);
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return std::string("xdg-open: ") + std::strerror(errno);
  // POSIX lets a failed exec show as exit status 127 from the child rather than as an error from
  // the spawn.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "xdg-open was not found";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "xdg-open failed with status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return {};
}
