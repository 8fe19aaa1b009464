#pragma once
// This process's id (process_id_posix.cpp, process_id_win32.cpp), which MakeClientTagFor mixes
// into the tag's seed so that two instances started within one second differ.

#include <cstdint>

uint32_t CurrentProcessId();
