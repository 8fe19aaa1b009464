/*
 * Picks the login prompt's starting user name and whether it can be edited; the release and user
 * callbacks are called only when their answer is needed.
 */
#include "forms/login_form.h"

#include "net/protocol.h"

namespace {

bool IsWindows98FamilyOrMe(const std::string& releaseName) {
  return releaseName.find("ME") != std::string::npos ||
         releaseName.find("98") != std::string::npos;
}

}  // namespace

LoginForm ChooseLoginForm(int loginMode, const std::function<std::string()>& releaseName,
                          const std::function<std::optional<std::string>()>& windowsUser) {
  if (loginMode == kAdministratorLogin) return {"admin", false};
  if (!IsWindows98FamilyOrMe(releaseName())) return {"", true};
  return {windowsUser().value_or("").substr(0, kCredentialChars), false};
}
