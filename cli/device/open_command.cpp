#include "cli/device/open_command.h"

#include <string>

#include "cli/output/records.h"
#include "cli/session/adapter_lookup.h"
#include "forms/web_page.h"

// Given an identity or a name, a search finds the adapter's address first; an address is opened
// as given.
ExitStatus RunOpen(Session& session) {
  const CliOptions& options = session.Options();
  std::string ip = options.address;
  if (options.identity || !options.name.empty()) {
    SelectedAdapter selected;
    if (const ExitStatus status = SelectAdapter(session, selected)) return status;
    ip = selected.adapter.ip;
  }
  const std::string url = WebPageUrl(ip.c_str());
  const std::string failure = session.Platform().user.openWebPage(ip.c_str());
  if (!failure.empty()) return session.Fail(kFailed, "cannot open " + url + ": " + failure);
  if (options.json)
    session.Out(Rendered(WebPageOutput(url), true));
  else
    session.Out(url + " opened.\n");
  return kDone;
}
