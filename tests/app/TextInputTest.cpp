/*
 * Exercises the text handling for typed input: PrintableInput::of turns raw bytes into text that
 * can be shown, and LineReader splits a stream into lines of bounded length. The reader tests feed
 * it through a std::istream, either over a string or over GeneratedLine, which makes megabytes of
 * input from one small chunk. A result of next() that tests false means the input has ended, by
 * exhaustion or by a stop request.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "app/text/LineReader.h"
#include "app/text/PrintableInput.h"

namespace {

using ripen::app::LineReader;
using ripen::app::PrintableInput;

TEST(PrintableInputTest, ControlCharactersAndBrokenUtf8AreEscapedAndPrintableTextStays) {
  struct Case {
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {"place 3 2", "place 3 2"},
      {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8d\x90", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8d\x90"},
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},        // the one-byte CSI of 8-bit terminals
      {"\xff\xfe", "\\xff\\xfe"},                     // never UTF-8
      {"cut \xe2\x82", "cut \\xe2\\x82"},             // a sequence that ends early
      {"\xc0\xaf", "\\xc0\\xaf"},                     // an overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},            // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableInput::of(c.typed), c.shown) << c.shown;
}

TEST(PrintableInputTest, ALongTextIsCutAtTheLimitOfShownCharacters) {
  const std::string forty(PrintableInput::LIMIT, 'a');
  EXPECT_EQ(PrintableInput::of(forty), forty);
  // The dots come on top of the limit, so a cut text shows LIMIT + 3 characters.
  EXPECT_EQ(PrintableInput::of(forty + "b"), forty + "...");
  // A character counts once however many bytes it takes; an escape counts as it is shown.
  std::string umlauts;
  for (std::size_t i = 0; i < PrintableInput::LIMIT; ++i) umlauts += "\xc3\xbc";
  EXPECT_EQ(PrintableInput::of(umlauts), umlauts);
  // ESC is shown as the four characters \x1b, which makes LIMIT + 2, so the escape is dropped
  // whole rather than split after two characters.
  EXPECT_EQ(PrintableInput::of(std::string(PrintableInput::LIMIT - 2, 'a') + "\x1b"),
            std::string(PrintableInput::LIMIT - 2, 'a') + "...");
  EXPECT_EQ(PrintableInput::of("abcdef", 3), "abc...");
}

// `size` bytes of 'x' made as they are read, then "\n" and `tail`.
class GeneratedLine : public std::streambuf {
 public:
  GeneratedLine(std::size_t size, std::string tail) : left_(size), tail_("\n" + std::move(tail)) {}

 private:
  // Called when the current range is used up. Each call hands out chunk_ again from its start, so
  // 10 MiB pass as 2560 rounds of 4096 bytes without being stored. The tail follows once and holds
  // at least "\n", so there is a character to return.
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = std::min(left_, chunk_.size());
      left_ -= n;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
    } else if (!tailGiven_) {
      tailGiven_ = true;
      setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
    } else {
      return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
  }

  std::size_t left_;
  std::string chunk_ = std::string(4096, 'x');
  std::string tail_;
  bool tailGiven_ = false;
};

TEST(LineReaderTest, ReadsLinesWithEitherEndingAndALastLineWithoutOne) {
  std::istringstream in("3 3\r\n\nquit\r\nlast");
  LineReader reader(in);
  for (const char* expected : {"3 3", "", "quit", "last"}) {
    const auto line = reader.next();
    ASSERT_TRUE(line) << expected;
    EXPECT_EQ(line->text, expected);
    EXPECT_FALSE(line->tooLong);
  }
  EXPECT_FALSE(reader.next());
}

TEST(LineReaderTest, ALineOverTheLimitComesBackCutAndTheRestIsSkipped) {
  const std::string atLimit(LineReader::LIMIT, 'a');
  // The second line has a "\r" beyond the limit, which belongs to the ending and must not count.
  // The "b" of the third does count.
  std::istringstream in(atLimit + "\n" + atLimit + "\r\n" + atLimit + "b\nnext\n");
  LineReader reader(in);
  for (int i = 0; i < 2; ++i) {
    const auto line = reader.next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, atLimit);
    EXPECT_FALSE(line->tooLong) << "a line of exactly the limit is whole";
  }
  const auto tooLong = reader.next();
  ASSERT_TRUE(tooLong);
  EXPECT_TRUE(tooLong->tooLong);
  EXPECT_EQ(tooLong->text, atLimit);
  EXPECT_EQ(reader.next()->text, "next");
}

TEST(LineReaderTest, AHugeLineIsRefusedWithoutBeingKept) {
  GeneratedLine source(10 * 1024 * 1024, "quit\n");
  std::istream in(&source);
  LineReader reader(in);
  const auto huge = reader.next();
  ASSERT_TRUE(huge);
  EXPECT_TRUE(huge->tooLong);
  EXPECT_EQ(huge->text.size(), LineReader::LIMIT);
  // Capacity is checked as well as size, since a string that had held the whole line and was then
  // shortened would still pass the size check.
  EXPECT_LE(huge->text.capacity(), 2 * LineReader::LIMIT);
  EXPECT_EQ(reader.next()->text, "quit");
  EXPECT_FALSE(reader.next());
}

TEST(LineReaderTest, AStopRequestEndsTheInputEvenWhileALineIsSkipped) {
  GeneratedLine source(100 * 1024 * 1024, "quit\n");
  std::istream in(&source);
  bool stop = false;
  // The predicate captures stop by reference, so the later change reaches a reader that already
  // exists.
  LineReader reader(in, [&] { return stop; });
  ASSERT_TRUE(reader.next()->tooLong);
  stop = true;  // as a signal would, while the rest of the line is still coming
  // Without the stop this call would give "quit".
  EXPECT_FALSE(reader.next());
  EXPECT_FALSE(in.eof()) << "the rest of the line was not read to its end";
}

}  // namespace
