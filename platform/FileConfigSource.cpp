/*
 * Reads the whole file into the answer, or answers with the reason why it could not.
 */
#include "platform/FileConfigSource.h"

#include <fstream>
#include <iterator>

namespace platform {

ConfigSource::Answer FileConfigSource::fetch(const std::atomic<bool>&) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_, error)) return {false, file_.string() + " is not a regular file"};
  // Checked before reading, so that an oversized file is not loaded into memory.
  if (std::filesystem::file_size(file_, error) > kMaxBytes) return {false, file_.string() + " is larger than 256 KiB"};
  std::ifstream in(file_, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (!in && !in.eof()) return {false, "cannot read " + file_.string()};
  // The file can grow after its size was asked for, so the text actually read is measured again.
  if (text.size() > kMaxBytes) return {false, file_.string() + " is larger than 256 KiB"};
  return {true, std::move(text)};
}

}  // namespace platform
