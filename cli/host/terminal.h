#pragma once
// Whether the CLI's standard error is a terminal, where it may draw a progress line in place.

bool StandardErrorIsTerminal();
