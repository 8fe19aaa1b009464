// Meets one of the C++ library's failures, named by its argument, as the Windows exes are built:
// without exceptions, with our runtime in place of the library's parts. Prints "before" ahead of
// the failure and "after" past it, which a program that ends at the failure never reaches.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {

// A size no allocation can give, kept from the optimiser.
volatile std::size_t impossibleSize = SIZE_MAX - 64;

int InitializeAgain(bool recurse);

int RecursiveStatic(bool recurse) {
  static const int value = InitializeAgain(recurse);
  return value;
}

int InitializeAgain(bool recurse) {
  return recurse ? RecursiveStatic(false) : 1;
}

void Meet(const char* failure) {
  if (std::strcmp(failure, "length") == 0) {
    std::string text;
    text.reserve(text.max_size() + 1);  // the library's own string code reports it
  } else if (std::strcmp(failure, "allocation") == 0) {
    std::printf("%p\n", ::operator new(impossibleSize));
  } else if (std::strcmp(failure, "function") == 0) {
    std::function<void()> empty;
    empty();
  } else if (std::strcmp(failure, "static") == 0) {
    std::printf("%d\n", RecursiveStatic(true));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::puts("before");
  Meet(argc > 1 ? argv[1] : "");
  std::puts("after");
  return 0;
}
