// The functions through which the C++ library reports its errors, in place of the library's.
//
// The library's own build std::length_error, std::out_of_range and their kin, whose message is
// a string of the library's older ABI: that brings the whole of that second string, its error
// classes and what they need into each statically linked exe, some 55 KB. The program catches
// no exception, so such an error can only end in std::terminate: these go there at once, through
// the same handler (terminate_handler.cpp), and the program ends as it did. The errors that carry
// no text are thrown as the library throws them.
//
// All of the library's functions of this kind are defined here, so that none of them brings in
// the library's object that holds the others: a second definition would not link.
#include <exception>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace std {

void __throw_bad_alloc() {
  throw bad_alloc();
}
void __throw_bad_array_new_length() {
  throw bad_array_new_length();
}
void __throw_bad_cast() {
  throw bad_cast();
}
void __throw_bad_typeid() {
  throw bad_typeid();
}
void __throw_bad_exception() {
  throw bad_exception();
}

void __throw_logic_error(const char*) {
  terminate();
}
void __throw_domain_error(const char*) {
  terminate();
}
void __throw_invalid_argument(const char*) {
  terminate();
}
void __throw_length_error(const char*) {
  terminate();
}
void __throw_out_of_range(const char*) {
  terminate();
}
void __throw_out_of_range_fmt(const char*, ...) {
  terminate();
}
void __throw_runtime_error(const char*) {
  terminate();
}
void __throw_range_error(const char*) {
  terminate();
}
void __throw_overflow_error(const char*) {
  terminate();
}
void __throw_underflow_error(const char*) {
  terminate();
}

}  // namespace std
