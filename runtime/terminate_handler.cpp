// The handler that ends the program on an uncaught exception, in place of the C++ library's.
//
// The program throws and catches no exception of its own; the library throws only where the
// program cannot go on (memory exhausted, a length past max_size()), and nothing catches it,
// so std::terminate runs this handler. The library's own handler names the exception's type
// on stderr and needs the library's demangler for it, which with the printf it uses is over
// 60 KB of each statically linked exe. Defining the handler here keeps that part of the library
// out of the link; the program still ends as it did, by abort(). The library's error functions
// and its entry points into exception handling end the program the same way, at once.
#include <cstdio>
#include <cstdlib>

#include "runtime/end_as_uncaught.h"

void EndAsUncaught() {
  std::fputs("terminate called after an uncaught exception\n", stderr);
  std::abort();
}

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  EndAsUncaught();
}

}  // namespace __gnu_cxx
