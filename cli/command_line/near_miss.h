#pragma once
// The suggestion for a mistyped command or option name.

#include <string>
#include <vector>

// The edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
size_t EditDistance(const std::string& a, const std::string& b);

// ": did you mean 'X'?" for the nearest name within two edits of a text that is none of them
// (the first of equally near ones), else nothing.
std::string DidYouMean(const std::string& text, const std::vector<const char*>& names);
