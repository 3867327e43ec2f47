#include "platform/PushInbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "platform/DataFile.h"

namespace platform {

namespace {

constexpr const char* kPrefix = "Push messages: ";

// The microseconds come first and have 16 digits until the year 2286, so sorting names as text
// sorts by time. The process id and counter separate messages made in the same microsecond, as in
// 1700000000000000-42-0.json.
std::string uniqueName() {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return std::to_string(micros) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".json";
}

}  // namespace

std::string PushInbox::encode(const PushMessage& message) {
  return nlohmann::json{{"from", message.from}, {"data", message.data}}.dump();
}

std::optional<PushMessage> PushInbox::decode(const std::string& text, std::string& error) {
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const auto from = root.find("from");
  if (from == root.end() || !from->is_string()) {
    error = "no sender";
    return std::nullopt;
  }
  PushMessage message{from->get<std::string>(), {}};
  if (const auto data = root.find("data"); data != root.end() && data->is_object()) {
    for (const auto& [key, value] : data->items()) {
      // Values that are not strings are kept as their JSON text: 5 becomes "5" and true becomes
      // "true". Without a data object the map stays empty.
      message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  return message;
}

bool PushInbox::post(const PushMessage& message, std::string& error) const {
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  // The result of creating the folder is judged here, not by its error code. The check comes
  // before the chmod, so the mode of another user's folder is left alone.
  if (!folderIsOurs()) {
    error = folder_.string() + " is not a folder of the current user";
    return false;
  }
  ::chmod(folder_.c_str(), 0700);
  const std::string text = encode(message);
  if (text.size() > kMaxBytes) {
    error = "the message is larger than 16 KiB";
    return false;
  }
  const std::string name = uniqueName();
  // The leading dot makes takeAll skip the file while it is being written. Being in the same
  // folder, it can be renamed in one step, so a reader finds a whole message or none.
  const std::filesystem::path temporary = folder_ / ("." + name + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing brings out a write error before the stream is tested; the block then closes the
    // file ahead of the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, code);
      return false;
    }
  }
  std::filesystem::rename(temporary, folder_ / name, code);
  if (code) {
    // The text is built before the removal, which overwrites code.
    error = "cannot move the message into " + folder_.string() + ": " + code.message();
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

// lstat does not follow links, so a symbolic link to a folder is refused.
bool PushInbox::folderIsOurs() const {
  struct stat info {};
  return ::lstat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::optional<std::string> PushInbox::readOwnFile(const std::filesystem::path& file, std::string& error) const {
  DataFile::Contents contents = DataFile::read(file, kMaxBytes, DataFile::Links::Refuse);
  if (contents.state == DataFile::Contents::State::Missing) {
    error = "gone before it was read";
    return std::nullopt;
  }
  if (contents.state == DataFile::Contents::State::Refused) {
    error = contents.problem;
    return std::nullopt;
  }
  if (contents.owner != ::geteuid()) {
    error = "not the current user's";
    return std::nullopt;
  }
  return std::move(contents.bytes);
}

std::vector<PushMessage> PushInbox::takeAll() {
  std::vector<PushMessage> messages;
  if (!folderIsOurs()) return messages;
  std::vector<std::filesystem::path> files;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, code)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    if (entry.symlink_status(code).type() == std::filesystem::file_type::directory) {
      if (foldersReported_.insert(name).second) {
        engine::Debug::LogWarning(std::string(kPrefix) + name + " is a folder, not a message; it is left alone");
      }
      continue;
    }
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string error;
    auto text = readOwnFile(file, error);
    std::optional<PushMessage> message;
    if (text) message = decode(*text, error);
    std::filesystem::remove(file, code);
    if (message) {
      messages.push_back(std::move(*message));
    } else {
      engine::Debug::LogWarning(std::string(kPrefix) + "dropped " + file.filename().string() + ": " + error);
    }
  }
  return messages;
}

}  // namespace platform
