/*
 * Rewrites typed text so that it can be printed without controlling the terminal. of() walks the
 * text from the front: sequenceLength() measures the next UTF-8 character, shown() or hexEscape()
 * gives its visible form, and the running width decides where to cut.
 */
#include "app/text/PrintableInput.h"

#include <array>
#include <cstdint>

namespace ripen::app {

namespace {

constexpr const char* kCut = "...";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range narrows for four lead bytes. E0 9F BF would be an overlong U+07FF,
    // ED A0 80 the surrogate U+D800, F0 8F BF BF an overlong U+FFFF and F4 90 80 80 would be
    // U+110000, past the end of Unicode.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is compared first, so that a sequence cut off at the end of the text is not read past
  // its end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  return length;
}

std::string hexEscape(const char* prefix, unsigned value, int digits) {
  static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string text = prefix;
  // Writes the highest digit first: 0x1b with two digits gives "1", then "b".
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
  return text;
}

// How one character shows: itself, or an escape.
std::string shown(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) {
    if (lead == '\\') return "\\\\";
    if (lead == '\t') return "\\t";
    if (lead == '\r') return "\\r";
    if (lead == '\n') return "\\n";
    if (lead < 0x20 || lead == 0x7F) return hexEscape("\\x", lead, 2);
    return std::string(character);
  }
  // U+0080 to U+009F, the C1 controls: C2 80 to C2 9F.
  if (character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F) {
    return hexEscape("\\u00", static_cast<unsigned char>(character[1]), 2);
  }
  return std::string(character);
}

}  // namespace

std::string PrintableInput::of(std::string_view text, std::size_t limit) {
  std::string result;
  std::size_t shownCharacters = 0;
  while (!text.empty()) {
    const std::size_t length = sequenceLength(text);
    const std::string piece = length ? shown(text.substr(0, length)) : hexEscape("\\x", static_cast<unsigned char>(text[0]), 2);
    // A character of several bytes that shows as itself counts as one; an escape counts every
    // character it is written with, so an ESC byte counts as 4.
    const std::size_t width = length > 1 && piece.size() == length ? 1 : piece.size();
    // Checked before the piece is added, so an escape is not cut in half.
    if (shownCharacters + width > limit) return result + kCut;
    result += piece;
    shownCharacters += width;
    // A malformed byte is dropped alone, so a good character right behind it is still recognised.
    text.remove_prefix(length ? length : 1);
  }
  return result;
}

}  // namespace ripen::app
