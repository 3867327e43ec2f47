#include "platform/ConfigDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/compat/CharConv.h"

namespace platform {

namespace {

using Json = nlohmann::json;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the JSON number at the start of `text` (0 when there is none), and whether its
// first significant digit stands left of the decimal point once the exponent is applied.
std::size_t numberAt(std::string_view text, bool& large) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  if (at == text.size() || !isDigit(text[at])) return 0;
  const std::size_t digits = at;
  if (text[at] == '0') {
    ++at;
  } else {
    while (at < text.size() && isDigit(text[at])) ++at;
  }
  const std::size_t wholeDigits = at - digits;
  if (at + 1 < text.size() && text[at] == '.' && isDigit(text[at + 1])) {
    for (++at; at < text.size() && isDigit(text[at]);) ++at;
  }
  long long exponent = 0;
  if (at + 1 < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t e = at + 1;
    const bool negative = text[e] == '-';
    if (text[e] == '+' || text[e] == '-') ++e;
    if (e < text.size() && isDigit(text[e])) {
      for (; e < text.size() && isDigit(text[e]); ++e) exponent = std::min(exponent * 10 + (text[e] - '0'), 1'000'000'000LL);
      if (negative) exponent = -exponent;
      at = e;
    }
  }
  const bool wholeIsZero = wholeDigits == 1 && text[digits] == '0';
  large = !wholeIsZero && static_cast<long long>(wholeDigits) - 1 + exponent >= 0;
  if (wholeIsZero) {
    // 0.000ddd: the first nonzero fraction digit decides
    std::size_t zeros = 0;
    for (std::size_t f = digits + 2; f < at && text[f] == '0'; ++f) ++zeros;
    large = exponent - static_cast<long long>(zeros) - 1 >= 0;
  }
  return at;
}

// Whether the number is beyond what a double holds (the JSON reader refuses the whole text
// for one such number; a tiny one reads as 0).
bool overflows(std::string_view number, bool large) {
  double value = 0;
  return large && std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range;
}

// The text with every number too large for a double written as null (padded to its length),
// and, for each null of the result in order, whether it stands for such a number.
std::string withoutOverflows(std::string_view text, std::vector<bool>& overflowNulls) {
  std::string out(text);
  for (std::size_t at = 0; at < out.size();) {
    const char c = out[at];
    if (c == '"') {
      for (++at; at < out.size() && out[at] != '"'; ++at) {
        if (out[at] == '\\') ++at;
      }
      ++at;
    } else if (c == 'n' && out.compare(at, 4, "null") == 0) {
      overflowNulls.push_back(false);
      at += 4;
    } else if (c == '-' || isDigit(c)) {
      bool large = false;
      const std::size_t length = std::max<std::size_t>(numberAt(std::string_view(out).substr(at), large), 1);
      if (overflows(std::string_view(out).substr(at, length), large)) {
        out.replace(at, length, "null" + std::string(length - 4, ' '));
        overflowNulls.push_back(true);
      }
      at += length;
    } else {
      ++at;
    }
  }
  return out;
}

// Builds the document from the top object's members; nested arrays and objects are walked
// past by depth alone, so a deep nesting costs no stack. The last value given for a key counts.
class DocumentReader final : public nlohmann::json_sax<Json> {
 public:
  explicit DocumentReader(const std::vector<bool>& overflowNulls) : overflowNulls_(overflowNulls) {}

  bool topIsObject() const { return topIsObject_; }

  ConfigDocument document() && {
    ConfigDocument document;
    for (auto& [key, member] : members_) {
      switch (member.kind) {
        case Kind::Value: document.values.emplace(key, std::move(member.text)); break;
        case Kind::Skipped: document.skipped.push_back(key); break;
        case Kind::OutOfRange: document.outOfRange.push_back(key); break;
      }
    }
    return document;
  }

  bool null() override {
    const bool overflow = nulls_ < overflowNulls_.size() && overflowNulls_[nulls_];
    ++nulls_;
    return member(overflow ? Kind::OutOfRange : Kind::Skipped);
  }
  bool boolean(bool value) override { return member(Kind::Value, value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return member(Kind::Value, std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return member(Kind::Value, std::to_string(value)); }
  bool number_float(number_float_t value, const string_t&) override { return member(Kind::Value, Json(value).dump()); }
  bool string(string_t& value) override { return member(Kind::Value, std::move(value)); }
  bool binary(binary_t&) override { return member(Kind::Skipped); }
  bool start_object(std::size_t) override { return open(true); }
  bool key(string_t& value) override {
    if (depth_ == 1) key_ = std::move(value);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Kind { Value, Skipped, OutOfRange };
  struct Member {
    Kind kind;
    std::string text;
  };

  bool member(Kind kind, std::string text = {}) {
    if (depth_ == 1) members_.insert_or_assign(key_, Member{kind, std::move(text)});
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0) topIsObject_ = object;
    member(Kind::Skipped);
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  const std::vector<bool>& overflowNulls_;
  std::map<std::string, Member, std::less<>> members_;
  std::size_t nulls_ = 0;
  std::size_t depth_ = 0;
  bool topIsObject_ = false;
  std::string key_;
};

}  // namespace

std::optional<ConfigDocument> ConfigDocument::parse(std::string_view text, std::string& error) {
  std::vector<bool> overflowNulls;
  const std::string readable = withoutOverflows(text, overflowNulls);
  DocumentReader reader(overflowNulls);
  if (!Json::sax_parse(readable, &reader)) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!reader.topIsObject()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return std::move(reader).document();
}

}  // namespace platform
