#include "platform/RemoteConfigValue.h"

#include <cmath>

#include "engine/compat/CharConv.h"

namespace platform {

std::int64_t RemoteConfigValue::asLong() const {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
  if (error == std::errc() && end == text_.data() + text_.size()) return number;
  // What is no 64-bit integer is read as a double and cut toward zero: "2.7" gives 2, "1e3" gives
  // 1000.
  const double real = asDouble();
  // The bound lies just below 2^63, because casting a double outside the integer's range is
  // undefined.
  return std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<std::int64_t>(real) : 0;
}

bool RemoteConfigValue::isWholeNumber() const {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
  if (error == std::errc() && end == text_.data() + text_.size()) return true;
  // Parsed here rather than through asDouble, whose 0.0 for unreadable text would pass as whole.
  // "3.0" is whole, "2.5" is not.
  double real = 0;
  const auto [realEnd, realError] = std::from_chars(text_.data(), text_.data() + text_.size(), real);
  return realError == std::errc() && realEnd == text_.data() + text_.size() && std::isfinite(real) &&
         std::trunc(real) == real && std::fabs(real) < 9.2e18;
}

double RemoteConfigValue::asDouble() const {
  double number = 0;
  const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), number);
  return error == std::errc() && end == text_.data() + text_.size() ? number : 0.0;
}

bool RemoteConfigValue::asBool() const {
  return text_ == "true" || text_ == "1" || text_ == "yes" || text_ == "on";
}

}  // namespace platform
