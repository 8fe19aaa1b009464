#include "forms/login_form.h"

#include "net/protocol.h"

namespace {

bool IsWindows98FamilyOrMe(const std::string& releaseName) {
  return releaseName.find("ME") != std::string::npos ||
         releaseName.find("98") != std::string::npos;
}

}  // namespace

LoginForm ChooseLoginForm(int loginMode, const std::string& releaseName, const char* windowsUser) {
  if (loginMode == kAdministratorLogin) return {"admin", false};
  if (IsWindows98FamilyOrMe(releaseName)) {
    return {std::string(windowsUser ? windowsUser : "").substr(0, kCredentialChars), false};
  }
  return {"", true};
}
