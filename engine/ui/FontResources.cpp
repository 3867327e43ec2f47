/*
 * Turns a font table into Font objects, swapping unusable files for those of the fallback.
 * fromJson checks the shape of the table and throws on a bad entry; the mapped files are looked at
 * only when Load is first asked for a name. Load keeps the finished font in loaded_, the one
 * member that changes after construction, which is why it takes mutex_.
 */
#include "engine/ui/FontResources.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log/Debug.h"

namespace ripen::assets {
extern const std::string_view fontResources;  // assets/fonts.json, compiled in
}

namespace engine {

namespace {

// TrueType, OpenType (CFF), Apple TrueType and font collections start with one of these.
bool isFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 4> tag{};
  // Fails for a file that cannot be opened or is shorter than four bytes.
  if (!in.read(tag.data(), tag.size())) return false;
  const std::string_view head(tag.data(), tag.size());
  // The first tag needs its length spelled out, as its leading zero byte would otherwise end the
  // string at once.
  return head == std::string_view("\0\1\0\0", 4) || head == "OTTO" || head == "true" || head == "ttcf";
}

std::string underRoot(const std::string& root, const std::string& file) {
  // Without a root, a relative file stays relative to the working directory.
  if (root.empty() || std::filesystem::path(file).is_absolute()) return file;
  return (std::filesystem::path(root) / file).string();
}

FontResources::Files filesOf(const nlohmann::json& entry, const std::string& what) {
  if (!entry.is_object() || !entry.contains("regular") || !entry["regular"].is_string() || !entry.contains("bold") ||
      !entry["bold"].is_string()) {
    throw std::invalid_argument("font table: " + what + " needs the strings \"regular\" and \"bold\"");
  }
  return {entry["regular"].get<std::string>(), entry["bold"].get<std::string>()};
}

}  // namespace

// fallback_ is built from root_, so root_ must stay declared before it.
FontResources::FontResources(std::string root, Files fallback, std::map<std::string, Files, std::less<>> fonts)
    : root_(std::move(root)),
      fallback_(std::make_shared<Font>("", underRoot(root_, fallback.regular), underRoot(root_, fallback.bold))),
      fonts_(std::move(fonts)) {}

FontResources& FontResources::builtIn() {
  static const std::unique_ptr<FontResources> resources = [] {
    const char* dir = std::getenv("RIPEN_FONT_DIR");
    // An empty variable counts as unset, and fromJson then takes the table's own root.
    return fromJson(ripen::assets::fontResources, dir && *dir ? dir : "");
  }();
  return *resources;
}

std::unique_ptr<FontResources> FontResources::fromJson(std::string_view json, const std::string& root) {
  // Exceptions are off and comments are allowed. Malformed text gives a discarded value, which is
  // not an object and so throws invalid_argument below.
  const nlohmann::json table = nlohmann::json::parse(json, nullptr, false, true);
  if (!table.is_object() || !table.contains("fonts") || !table["fonts"].is_object()) {
    throw std::invalid_argument("font table: not an object with a \"fonts\" object");
  }
  std::map<std::string, Files, std::less<>> fonts;
  for (const auto& [name, entry] : table["fonts"].items()) fonts.emplace(name, filesOf(entry, "\"" + name + "\""));
  std::string folder = root;
  if (folder.empty() && table.contains("root") && table["root"].is_string()) folder = table["root"].get<std::string>();
  // A missing "fallback" becomes null here, which filesOf refuses.
  return std::make_unique<FontResources>(folder, filesOf(table.value("fallback", nlohmann::json()), "\"fallback\""),
                                         std::move(fonts));
}

std::shared_ptr<const Font> FontResources::Load(std::string_view name) {
  // Held during the file checks too, so threads asking for the same name share one font and its
  // warnings are logged once.
  std::lock_guard guard(mutex_);
  if (auto found = loaded_.find(name); found != loaded_.end()) return found->second;
  const auto entry = fonts_.find(name);
  if (entry == fonts_.end()) return nullptr;
  // Each face is resolved on its own: a missing bold file replaces only the bold face.
  auto font = std::make_shared<const Font>(std::string(name),
                                           resolve(entry->first, entry->second.regular, fallback_->file(false)),
                                           resolve(entry->first, entry->second.bold, fallback_->file(true)));
  loaded_.emplace(std::string(name), font);
  return font;
}

std::string FontResources::resolve(const std::string& resource, const std::string& file,
                                   const std::string& fallbackFile) const {
  const std::string path = underRoot(root_, file);
  if (isFontFile(path)) return path;
  const char* reason = std::filesystem::exists(path) ? "is not a font" : "is missing";
  Debug::LogWarning("Font resource '" + resource + "': " + path + " " + reason + "; using " + fallbackFile);
  return fallbackFile;
}

}  // namespace engine
