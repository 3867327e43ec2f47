/*
 * Tables of format strings run with the arguments "120" and "B", so {2} is the first index without
 * an argument; malformed braces must come out unchanged.
 */
#include <gtest/gtest.h>

#include "ui/CompositeFormat.h"

namespace {

using Quillmoor::Ripened::CompositeFormat;

TEST(CompositeFormatTest, PlaceholdersTakeTheirArguments) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"gain {0} coins", "gain 120 coins"},
      {"{1} before {0}, {0} again", "B before 120, 120 again"},
      {"{{0}} is written {0}", "{0} is written 120"},
      {"{2} has no argument", "{2} has no argument"},
      {"{x} {} {-1} {0 } { and }", "{x} {} {-1} {0 } { and }"},
      {"unclosed {0", "unclosed {0"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CompositeFormat::Apply(c.format, {"120", "B"}), c.expected) << c.format;
}

TEST(CompositeFormatTest, ArgumentsAreNotFormattedAgain) {
  // The "{1}" that comes in through {0} stays as text, because inserted arguments are not scanned
  // for placeholders.
  EXPECT_EQ(CompositeFormat::Apply("{0} and {1}", {"{1}", "x"}), "{1} and x");
}

}  // namespace
