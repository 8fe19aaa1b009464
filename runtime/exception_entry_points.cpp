// The C++ library's entry points into exception handling, in place of the library's own.
//
// The program throws and catches no exception; the library throws only where the program cannot
// go on, and nothing would catch it: std::terminate would end the program after the unwinder
// had searched the stack in vain. Each entry point here ends the program at once, with the
// handler of terminate_handler.cpp, as an uncaught exception does. The library's own entry
// points bring its exception runtime and the unwinder into each statically linked exe, some
// 40 KB. Were any of them needed after all, the linker would find both definitions and fail.
#include <cxxabi.h>
#include <unwind.h>

#include "runtime/end_as_uncaught.h"

namespace __cxxabiv1 {

extern "C" {

// A throw: the exception object, then its throw.
void* __cxa_allocate_exception(size_t) noexcept {
  EndAsUncaught();
}
void __cxa_throw(void*, std::type_info*, void(_GLIBCXX_CDTOR_CALLABI*)(void*)) {
  EndAsUncaught();
}
void __cxa_rethrow() {
  EndAsUncaught();
}

// A catch in the library's own code, reached only while an exception is thrown.
void* __cxa_begin_catch(void*) noexcept {
  EndAsUncaught();
}
void __cxa_end_catch() {
  EndAsUncaught();
}

// Unwinding: the personality of the library's frames, and the resumption after a cleanup.
_Unwind_Reason_Code __gxx_personality_v0(int, _Unwind_Action, _Unwind_Exception_Class,
                                         _Unwind_Exception*, _Unwind_Context*) {
  EndAsUncaught();
}

}  // extern "C"

}  // namespace __cxxabiv1

extern "C" void _Unwind_Resume(_Unwind_Exception*) {
  EndAsUncaught();
}
