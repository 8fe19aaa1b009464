#pragma once
// Processes as /proc tells them, for naming the holders of the port and of its lock: what the
// system says of them, never what they say of themselves in a file.

#include <cstdint>
#include <optional>
#include <string>

// The process's effective user, or nothing when it has ended.
std::optional<uint32_t> ProcessUser(long pid);

// "NAME" for a user of the system's user database, else the number.
std::string UserText(uint32_t uid);

// "COMMAND (pid PID, user NAME)" (local bytes, not yet escaped for output); "a process out of
// this run's sight" for pid 0, which the kernel gives for one of another PID namespace.
std::string ProcessText(long pid);
