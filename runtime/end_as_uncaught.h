// How the Windows exes end where the C++ library would throw: as an uncaught exception ends them.
#pragma once

[[noreturn]] void EndAsUncaught();
