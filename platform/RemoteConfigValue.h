#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// One configuration value as the service keeps it: text, readable as each type. A text that
// is not a number reads as 0; "true", "1", "yes" and "on" read as true.
class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };

  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  const std::string& asString() const { return text_; }
  std::int64_t asLong() const;
  // Whether the text is a whole number (written as an integer or as an integral decimal).
  bool isWholeNumber() const;
  double asDouble() const;
  bool asBool() const;
  // Static: neither a default nor a fetched value exists for the key.
  Source source() const { return source_; }

 private:
  std::string text_;
  Source source_ = Source::Static;
};

}  // namespace platform
