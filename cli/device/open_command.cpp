#include "cli/device/open_command.h"

#include <string>

#include "cli/adapters/address_claims.h"
#include "cli/output/records.h"
#include "cli/session/adapter_lookup.h"
#include "forms/web_page.h"
#include "net/address_text.h"

// Given an identity or a name, a search finds the adapter's address first; an address is opened
// as given. Either is opened only where an adapter can be (PageRefusal): a browser sent to a
// public address on another host's word would tell that host whoever opens it.
ExitStatus RunOpen(Session& session) {
  const CliOptions& options = session.Options();
  std::string ip = options.address;
  if (options.identity || !options.name.empty()) {
    SelectedAdapter selected;
    if (const ExitStatus status = SelectAdapter(session, selected)) return status;
    ip = selected.adapter.ip;
  }
  const std::string url = WebPageUrl(ip.c_str());
  AddressOctets address;
  if (ParseAddressText(ip.c_str(), address.data()))
    if (const auto refusal = PageRefusal(address, session.Platform().host.interfaces()))
      return session.Fail(FailureKind::kRefused,
                          "not opening " + url + ": " + ip + " is " + *refusal +
                              "; the page is opened only from a subnet of the adapter's");
  const std::string failure = session.Platform().user.openWebPage(ip.c_str());
  if (!failure.empty())
    return session.Fail(FailureKind::kSystem, "cannot open " + url + ": " + failure);
  if (options.json)
    session.Out(Rendered(WebPageOutput(url), true));
  else
    session.Out(url + " opened.\n");
  return kDone;
}
