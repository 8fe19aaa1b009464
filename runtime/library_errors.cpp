// The functions through which the C++ library reports its errors, in place of the library's.
//
// The library's own build std::length_error, std::out_of_range and their kin, whose message is
// a string of the library's older ABI: that brings the whole of that second string, its error
// classes and what they need into each statically linked exe, some 55 KB. The program catches
// no exception, so such an error can only end the program: these end it at once, as an uncaught
// exception does (exception_entry_points.cpp).
//
// All of the library's functions of this kind are defined here, so that none of them brings in
// the library's object that holds the others: a second definition would not link.
#include <bits/functexcept.h>

#include "runtime/end_as_uncaught.h"

namespace std {

void __throw_bad_alloc() {
  EndAsUncaught();
}
void __throw_bad_array_new_length() {
  EndAsUncaught();
}
void __throw_bad_cast() {
  EndAsUncaught();
}
void __throw_bad_typeid() {
  EndAsUncaught();
}
void __throw_bad_exception() {
  EndAsUncaught();
}

void __throw_logic_error(const char*) {
  EndAsUncaught();
}
void __throw_domain_error(const char*) {
  EndAsUncaught();
}
void __throw_invalid_argument(const char*) {
  EndAsUncaught();
}
void __throw_length_error(const char*) {
  EndAsUncaught();
}
void __throw_out_of_range(const char*) {
  EndAsUncaught();
}
void __throw_out_of_range_fmt(const char*, ...) {
  EndAsUncaught();
}
void __throw_runtime_error(const char*) {
  EndAsUncaught();
}
void __throw_range_error(const char*) {
  EndAsUncaught();
}
void __throw_overflow_error(const char*) {
  EndAsUncaught();
}
void __throw_underflow_error(const char*) {
  EndAsUncaught();
}

void __throw_bad_function_call() {
  EndAsUncaught();
}

}  // namespace std
