// The handler that ends the program on an uncaught exception, in place of the C++ library's.
//
// The program throws and catches no exception of its own; the library throws only where the
// program cannot go on (memory exhausted, a length past max_size()), and nothing catches it,
// so std::terminate runs this handler. The library's own handler names the exception's type
// on stderr and needs the library's demangler for it, which with the printf it uses is over
// 60 KB of each statically linked exe. Defining the handler here keeps that part of the library
// out of the link; the program still ends as it did, by abort().
#include <cstdio>
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::fputs("terminate called after an uncaught exception\n", stderr);
  std::abort();
}

}  // namespace __gnu_cxx
