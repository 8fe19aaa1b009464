#pragma once
// The window's device link: its one endpoint, opened at start-up and closed at shutdown, and the
// link that its argument-less exchanges (discovery.h, commands.h) run on. Part of the window's
// face, with g_link: only net/'s wrappers and ui/ use it.

#include "net/link.h"
#include "net/link_values.h"

// Opens the window's endpoint with the window's settings (the host's first address, the group)
// and copies its tag and local address text into g_link. Returns false, having done nothing
// more, when the socket layer cannot start: the window's start-up then ends the process with
// status 1. A socket step that fails leaves an endpoint that hears nothing; the window never asks.
[[nodiscard]] bool NetworkStartup();
// Closes the window's endpoint: the send socket, then the receive socket, then the socket layer.
void NetworkShutdown();

// The link of the window's exchanges: the window's endpoint, or the one a test installed.
Link& WindowLink();
// The window's endpoint, whatever a test installed; a link that hears nothing while none is open.
Link& WindowEndpointLink();
// Installs a link for the window's exchanges (nullptr restores the endpoint) and returns the one
// it replaces. The caller keeps ownership.
Link* SetWindowLink(Link* link);

// g_link.clientTag as a value for the exchanges.
ClientTagBytes WindowClientTag();
