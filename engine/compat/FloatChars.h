#pragma once

#include <charconv>

namespace engine::compat {

// std::from_chars for a double or a float in the general format: the same text is accepted (no leading
// space or '+', no hexadecimal prefix), the same number read, and a value beyond the type is
// result_out_of_range.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
// std::to_chars for a float without a format: the shortest text that reads back as the same
// float, in fixed or scientific notation, whichever is shorter (fixed when they tie).
std::to_chars_result toChars(char* first, char* last, float value);

}  // namespace engine::compat
