#pragma once
// One line of text from a C stream.

#include <cstdio>
#include <string>

// The characters up to the next newline (read and dropped) or the end of the stream.
std::string ReadLine(std::FILE* in);
