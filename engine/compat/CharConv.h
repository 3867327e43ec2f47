#pragma once

// <charconv>, with the floating-point conversions the game uses where the standard library
// has only the integer ones (libc++ 13).
#include <charconv>

#if !defined(__cpp_lib_to_chars)
#include "engine/compat/FloatChars.h"
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return engine::compat::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return engine::compat::fromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return engine::compat::toChars(first, last, value);
}
}  // namespace std
#endif
