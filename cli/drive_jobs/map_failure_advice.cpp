/*
 * Turns the system code of a failed drive call into a reason and a hint: AdviceOnMapFailure for
 * map, AdviceOnDriveFailure for unmap and drives. Codes with known causes get fixed words, and any
 * other code falls back on the system's own text, or on a sentence saying there is none. The
 * server name and system text go into the words exactly as the caller passes them, so
 * drive_jobs.cpp calls each function twice: once with escaped values for text output, once with
 * the raw values for JSON.
 */
#include "cli/drive_jobs/map_failure_advice.h"

namespace {

constexpr char kDoctorTellsWhich[] =
    "dunmere-cli doctor checks the name, the adapter's SMB ports and this host's SMB 1.0 client";

// Mapping by address skips name resolution, so the --by-address suggestion is offered only after a
// failure by name.
std::string NotReachedHint(const MapFailure& failure) {
  if (failure.byAddress) return std::string(kDoctorTellsWhich);
  return std::string(kDoctorTellsWhich) +
         "; where the name does not resolve, --by-address maps by the adapter's address";
}

MapFailureAdvice NoNetwork() {
  return {"no network is available, or the Workstation service is not started",
          "check the network connection and start the Workstation service (as "
          "administrator: net start workstation); dunmere-cli doctor tells more"};
}

// Stands in for an empty system text so that the reason is never blank.
std::string SystemWords(const std::string& systemText) {
  return systemText.empty() ? "the system gives no text for this code" : systemText;
}

}  // namespace

// Codes not listed fall back on the system's words, with a hint to list the mapped letters.
MapFailureAdvice AdviceOnDriveFailure(uint32_t code, const std::string& systemText) {
  constexpr char kListsThem[] = "dunmere-cli drives lists the mapped letters";
  switch (code) {
    case kErrorNotConnected: return {"no network drive is mapped at this letter", kListsThem};
    case kErrorOpenFiles:
      return {"files or folders on the drive are open",
              "close what uses them, then unmap again"};
    // Unmap and drives get the same words as map for these two codes.
    case kErrorNoNetwork:
    case kErrorNoNetOrBadPath: return NoNetwork();
    default: return {SystemWords(systemText), kListsThem};
  }
}

MapFailureAdvice AdviceOnMapFailure(const MapFailure& failure) {
  const std::string& server = failure.shownServer;
  switch (failure.code) {
    // The resolution cause is named only when mapping by name: with server NAS the reason reads
    // "...: the name NAS did not resolve, the adapter's SMB ports...", and by address that clause
    // is left out.
    case kErrorBadNetPath:
      return {
          "the network path was not found: " +
              std::string(failure.byAddress ? "" : "the name " + server + " did not resolve, ") +
              "the adapter's SMB ports (445, 139) did not answer, or this host's SMB 1.0 "
              "client is missing",
          NotReachedHint(failure)};
    case kErrorBadNetName:
      return {
          "the network name was not found: the adapter has no share of that name, or it was "
          "not reached (as for system error 53)",
          "dunmere-cli shares ADDR lists the adapter's shares; " + NotReachedHint(failure)};
    case kErrorAlreadyAssigned:
      return {"the drive letter is in use",
              "choose another letter (dunmere-cli drives lists the mapped ones), or free this one "
              "with dunmere-cli unmap DRIVE"};
    case kErrorInvalidPassword:
    case kErrorLogonFailure:
      return {"the adapter refused the user name or the password",
              "give the share's user with --user and its password with --password-file (or "
              "type it when asked)"};
    // The net use command is built from shownServer, so text output carries the escaped name and
    // JSON the raw one.
    case kErrorSessionCredentialConflict:
      return {"this host is already connected to \\\\" + server +
                  " with other credentials, and Windows keeps one set per server",
              "end that connection with: net use \"\\\\" + server +
                  "\" /delete (after unmapping its letters), then map again"};
    case kErrorNoNetwork:
    case kErrorNoNetOrBadPath: return NoNetwork();
    case kErrorGuestLogonBlocked:
      return {"this host's security policy blocks guest logons without a password",
              "give the share a user and password on the adapter and map with --user and "
              "--password-file; dunmere-cli doctor shows the guest logon setting and what "
              "allowing it costs"};
    // The provider's text follows a colon only when there is any, so an empty text leaves just
    // "the network provider refused".
    case kErrorExtendedError:
      return {"the network provider refused" +
                  (failure.systemText.empty() ? std::string() : ": " + failure.systemText),
              "dunmere-cli doctor checks the name, the ports and this host's SMB settings"};
    default:
      return {SystemWords(failure.systemText),
              "dunmere-cli doctor checks the name, the ports and this host's SMB settings"};
  }
}
