#include "engine/compat/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// The replacements are checked against the standard library's own conversions, which this
// toolchain has.
template <class Real>
void expectSameRead(std::string_view text) {
  Real ours = -1.25;
  Real theirs = -1.25;
  const auto a = engine::compat::fromChars(text.data(), text.data() + text.size(), ours);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
  if (std::isnan(theirs)) {
    EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
  } else {
    EXPECT_EQ(ours, theirs) << '"' << text << '"';
  }
}

std::string ours(float value) {
  char text[64];
  const auto result = engine::compat::toChars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string theirs(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

TEST(FloatCharsTest, ReadsDoublesAndFloatsAsTheStandardLibraryDoes) {
  for (const char* text : {"0", "-0", "1", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "2.5e+10", "1e", "1e+",
                           "1.5x", "12abc", "0x1A", "007", "3.14159265358979323846", "1e308", "1e309", "-1e400",
                           "1e-400", "0e-400", "4.9e-324", "inf", "-Infinity", "infinite", "nan", "NaN(123)",
                           "nan(", "", "-", "+1", " 1", ".", "-.", "e5", "1..2", "123456789012345678901234567890",
                           "3.5e38", "1e-50", "1.17549435e-38", "0.1"}) {
    expectSameRead<double>(text);
    expectSameRead<float>(text);
  }
}

TEST(FloatCharsTest, WritesTheShortestRoundTripOfEveryKindOfFloat) {
  for (float value : {0.0f, -0.0f, 1.0f, 1.5f, 2.0f, -2.0f, 0.1f, 100.0f, 1e6f, 1e7f, 123456789.0f, 1e20f, 1e-5f,
                      0.0001f, 3.4028235e38f, 1.1754944e-38f, 1.4e-45f, -7.25e-12f,
                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(ours(value), theirs(value)) << value;
  }
  EXPECT_EQ(ours(std::numeric_limits<float>::quiet_NaN()), theirs(std::numeric_limits<float>::quiet_NaN()));

  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) continue;
    ASSERT_EQ(ours(value), theirs(value)) << "bits " << bits;
  }
}

TEST(FloatCharsTest, RefusesABufferTooSmall) {
  char text[3];
  const auto result = engine::compat::toChars(text, text + sizeof text, 1.25f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, text + sizeof text);
}

}  // namespace
