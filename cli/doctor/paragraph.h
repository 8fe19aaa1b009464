#pragma once

#include <string>
#include <vector>

// One thing doctor's findings mean and what to do about it, in lines that a terminal shows
// whole: the first starts it, the others carry on from it (the text indents them; --json lists
// every line).
using Paragraph = std::vector<std::string>;
