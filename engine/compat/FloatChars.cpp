#include "engine/compat/FloatChars.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::compat {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithNoCase(const char* at, const char* last, std::string_view word) {
  if (last - at < static_cast<std::ptrdiff_t>(word.size())) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((at[i] | 0x20) != word[i]) return false;
  }
  return true;
}

// The end of the longest prefix of [at, last) that from_chars reads as a number without its
// sign, or `at` when there is none.
const char* numberEnd(const char* at, const char* last) {
  if (startsWithNoCase(at, last, "infinity")) return at + 8;
  if (startsWithNoCase(at, last, "inf")) return at + 3;
  if (startsWithNoCase(at, last, "nan")) {
    const char* end = at + 3;
    if (end < last && *end == '(') {
      const char* p = end + 1;
      while (p < last && (isDigit(*p) || std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')) ++p;
      if (p < last && *p == ')') return p + 1;
    }
    return end;
  }
  const char* p = at;
  bool digits = false;
  while (p < last && isDigit(*p)) ++p, digits = true;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && isDigit(*p)) ++p, digits = true;
  }
  if (!digits) return at;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && isDigit(*e)) {
      while (e < last && isDigit(*e)) ++e;
      p = e;
    }
  }
  return p;
}

bool hasNonZeroDigit(std::string_view text) {
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// The decimal digits of `value` (positive, finite) that read back as it, fewest first, and
// the power of ten of the first one.
void shortestDigits(float value, std::string& digits, int& exponent) {
  char text[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  const char* e = std::strchr(text, 'e');
  digits.clear();
  for (const char* p = text; p < e; ++p) {
    if (*p != '.') digits += *p;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(e + 1);
}

// A whole number is written exactly, as printf's %.0f does, not padded with zeros.
std::string fixedNotation(float value, const std::string& digits, int exponent) {
  const int length = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (length <= exponent + 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

std::string scientificNotation(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + power;
}

std::string shortestText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  std::string fixed = fixedNotation(std::fabs(value), digits, exponent);
  std::string scientific = scientificNotation(digits, exponent);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class Real, class Read>
std::from_chars_result readNumber(const char* first, const char* last, Real& value, Read read) {
  const char* at = first;
  if (at < last && *at == '-') ++at;
  const char* end = numberEnd(at, last);
  if (end == at) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  const Real number = read(text.c_str());
  const bool written = isDigit(*at) || *at == '.';  // not "inf" or "nan"
  if (written && (std::isinf(number) || (number == 0 && hasNonZeroDigit(text)))) {
    return {end, std::errc::result_out_of_range};
  }
  value = number;
  return {end, std::errc{}};
}

}  // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return readNumber(first, last, value, [](const char* text) { return std::strtod(text, nullptr); });
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  return readNumber(first, last, value, [](const char* text) { return std::strtof(text, nullptr); });
}

std::to_chars_result toChars(char* first, char* last, float value) {
  const std::string text = shortestText(value);
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace engine::compat
