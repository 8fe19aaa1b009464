#pragma once
// The suggestion for a mistyped command or option name.

#include <cstddef>
#include <string>

// The edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
size_t EditDistance(const std::string& a, const std::string& b);

// ": did you mean 'X'?" for the nearest of the names (nameAt(0) to nameAt(count - 1)) within two
// edits of a text that is none of them (the first of equally near ones), else nothing.
std::string DidYouMean(const std::string& text, size_t count, const char* (*nameAt)(size_t));
