#pragma once
// Whether a person watches the error stream (terminal_posix.cpp, terminal_win32.cpp).

// True when standard error is a terminal (on Windows, a console).
bool ErrorStreamIsTerminal();
