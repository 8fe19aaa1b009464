#pragma once
// Mapping a share of an adapter to a drive letter and removing a letter's mapping, on the
// active drive system, apart from the window that asks for them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// "\\server\share": the window maps the adapter by its name, the CLI by its address on request.
std::string RemoteNameOf(const char* serverName, const char* shareName);

// Why "\\adapter\share" must not be connected to, or nothing when it may. Both names came from
// the network (or the share from a user). The adapter's must be a NetBIOS computer name: 1 to 15
// bytes, no '.' (a DNS name or an address literal would send the connection, and the password
// with it, to any host), none of \ / : * ? " < > | @ (they lead it to another server or
// protocol), no control byte; every other byte of the ANSI code page is allowed, as Windows
// allows it in a computer name ("NAS$", "DISK#1", "MY NAS"). The share's must be non-empty,
// without '\', '/', ':' or a control byte.
std::optional<std::string> RemoteNameRefusal(const char* adapterName, const char* shareName);
// The adapter's part of RemoteNameRefusal alone.
std::optional<std::string> ComputerNameRefusal(const char* adapterName);
// The share's part of RemoteNameRefusal alone, for "\\address\share".
std::optional<std::string> ShareNameRefusal(const char* shareName);

// NT 3.51 and 4 (the names that contain "NT") ask for credentials before mapping; every other
// release first tries the credentials it has and asks only after that attempt failed.
enum class PromptOrder { kBeforeMapping, kAfterAFailure };
PromptOrder PromptOrderFor(const std::string& releaseName);

// The user name and password that a connection is made with.
struct ShareCredentials {
  std::string userName;
  std::string password;
};

// Asked for the credentials of the attempt that follows; a prompt that gets nothing new returns
// the credentials held before it.
using CredentialsPrompt = std::function<ShareCredentials()>;

// Cancels whatever connection the letter has (without force; the profile is updated, and the
// cancel stays done even when the mapping then fails), then maps the remote name as a
// remembered connection. kAfterAFailure: an attempt with `first`, and after a failure the prompt
// and one more attempt with what it returned; kBeforeMapping: the prompt, then one attempt with
// what it returned. Returns the result of the last attempt: 0 when the letter is mapped.
uint32_t MapShare(const std::string& driveName, const std::string& remoteName, PromptOrder order,
                  ShareCredentials first, const CredentialsPrompt& prompt);

// Cancels the letter's connection, without force and with the profile updated. 0 when it is gone.
uint32_t UnmapDrive(const std::string& driveName);
