// Where the C and C++ libraries would abort or throw, the machine stops with a message and writes nothing.
#include "platform/support/services.h"

namespace std {

void __throw_bad_alloc() {
  StopWithMessage(u"out of memory");
}
void __throw_bad_array_new_length() {
  StopWithMessage(u"array too long");
}
void __throw_bad_function_call() {
  StopWithMessage(u"call of an empty function");
}
void __throw_length_error(const char*) {
  StopWithMessage(u"container too long");
}
void __throw_logic_error(const char*) {
  StopWithMessage(u"null text");
}
void __throw_out_of_range(const char*) {
  StopWithMessage(u"index out of range");
}
void __throw_out_of_range_fmt(const char*, ...) {
  StopWithMessage(u"index out of range");
}

}  // namespace std

extern "C" {

void abort() {
  StopWithMessage(u"internal error");
}
void exit(int) {
  abort();
}
void __cxa_pure_virtual() {
  abort();
}

// The mathematical functions report through these two; their results say enough.
int* _errno() {
  static int error;
  return &error;
}

void __mingw_raise_matherr(int, const char*, double, double, double) {}

}  // extern "C"
