#include "foundation/NrbfDump.h"

#include <map>
#include <sstream>

#include "engine/compat/CharConv.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfObject.h"

namespace Quillmoor::Ripened {

namespace {

class Dumper {
 public:
  std::string dump(const NrbfValue& root) {
    write(root, 0);
    out_ << '\n';
    return out_.str();
  }

 private:
  void write(const NrbfValue& value, int depth) {
    if (isNull(value)) {
      out_ << "null";
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      out_ << (*flag ? "true" : "false");
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
      out_ << *number;
    } else if (const auto* single = std::get_if<float>(&value)) {
      writeFloat(*single);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      writeQuoted(*text);
    } else if (const auto* numbers = std::get_if<std::vector<std::int32_t>>(&value)) {
      writeNumbers(*numbers);
    } else if (auto object = asObject(value)) {
      writeObject(*object, depth);
    } else {
      writeArray(*asArray(value), depth);
    }
  }

  void writeFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.write(buffer, result.ptr - buffer);
  }

  void writeQuoted(const std::string& text) { out_ << '"' << NrbfDump::escaped(text) << '"'; }

  void writeNumbers(const std::vector<std::int32_t>& numbers) {
    out_ << '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) out_ << (i ? ", " : "") << numbers[i];
    out_ << ']';
  }

  // True when the node was shown before (and is now written as a reference).
  bool seenBefore(const void* node) {
    auto [entry, isNew] = numbers_.try_emplace(node, static_cast<int>(numbers_.size()) + 1);
    if (isNew) {
      out_ << " #" << entry->second;
    } else {
      out_ << "-> #" << entry->second;
    }
    return !isNew;
  }

  void newLine(int depth) { out_ << '\n' << std::string(static_cast<std::size_t>(depth) * 2, ' '); }

  void writeObject(const NrbfObject& object, int depth) {
    if (numbers_.count(&object)) {
      seenBefore(&object);
      return;
    }
    out_ << object.className();
    seenBefore(&object);
    const auto& members = object.recordClass().members;
    for (std::size_t i = 0; i < members.size(); ++i) {
      newLine(depth + 1);
      out_ << members[i].name << " = ";
      write(object.values()[i], depth + 1);
    }
  }

  void writeArray(const NrbfArray& array, int depth) {
    if (numbers_.count(&array)) {
      seenBefore(&array);
      return;
    }
    out_ << array.elementClass() << "[" << array.length(0);
    if (array.rank() == 2) out_ << ", " << array.length(1);
    out_ << ']';
    seenBefore(&array);
    for (std::size_t i = 0; i < array.items().size(); ++i) {
      newLine(depth + 1);
      writeIndex(array, i);
      write(array.items()[i], depth + 1);
    }
  }

  void writeIndex(const NrbfArray& array, std::size_t index) {
    if (array.rank() == 1) {
      out_ << '[' << index << "] = ";
    } else {
      const auto width = static_cast<std::size_t>(array.length(1));
      out_ << '[' << index / width << ", " << index % width << "] = ";
    }
  }

  std::ostringstream out_;
  std::map<const void*, int> numbers_;
};

}  // namespace

std::string NrbfDump::escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\x";
      out += "0123456789abcdef"[(c >> 4) & 0xF];
      out += "0123456789abcdef"[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string NrbfDump::toText(const NrbfValue& root) { return Dumper{}.dump(root); }

}  // namespace Quillmoor::Ripened
