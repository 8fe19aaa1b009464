#pragma once
// Mapping a share of an adapter to a drive letter and removing a letter's mapping, on the
// active drive system, apart from the window that asks for them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The letter and colon that begin a combo item or a Location text (such as "G:" of
// "G: \\SRV\music"): its first two characters, fewer when the text is shorter.
std::string DriveNameOf(const char* text);

// "\\adapter\share": the adapter by its name, not its address.
std::string RemoteNameOf(const char* adapterName, const char* shareName);

// Why "\\adapter\share" must not be connected to, or nothing when it may. Both names came from
// the network (or the share from a user): the adapter's must be a plain computer name, 1 to 63
// ASCII letters, digits, '-', '_' and '.', not starting with '.', since '\', '/', '@', ':' or a
// control byte would lead the connection, and the credentials sent with it, to another server
// or protocol; the share's must be non-empty, without '\', '/', ':' or a control byte.
std::optional<std::string> RemoteNameRefusal(const char* adapterName, const char* shareName);

// NT 3.51 and 4 (the names that contain "NT") ask for credentials before mapping; every other
// release first tries the credentials it has and asks only after that attempt failed.
enum class PromptOrder { kBeforeMapping, kAfterAFailure };
PromptOrder PromptOrderFor(const std::string& releaseName);

// Cancels whatever connection the letter has (without force; the profile is updated, and the
// cancel stays done even when the mapping then fails), then maps the remote name as a
// remembered connection with the credentials: prompting first, or once after a failed attempt
// and then trying once more, as `order` says. `password` and `userName` are read at each attempt,
// so a prompt that rewrites the texts they point at is taken into account; they are passed as
// texts, never as null. Returns the result of the last attempt: 0 when the letter is mapped.
uint32_t MapShare(const std::string& driveName, const std::string& remoteName, PromptOrder order,
                  const char* password, const char* userName, const std::function<void()>& prompt);

// Cancels the letter's connection, without force and with the profile updated. 0 when it is gone.
uint32_t UnmapDrive(const std::string& driveName);
