#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"

namespace engine {

// Fonts by resource name ("fonts/ACQuinfo"), mapped to font files by a resource table in the
// format of assets/fonts.json. A mapped file that is missing or is not a font is replaced by
// the fallback face of the same weight (DejaVu Sans), logged once per file. Thread-safe.
class FontResources {
 public:
  struct Files {
    std::string regular;
    std::string bold;
  };

  // `root` is the folder the files are relative to (absolute files stay as they are).
  FontResources(std::string root, Files fallback, std::map<std::string, Files, std::less<>> fonts);

  // The table built into the program; its files are found under RIPEN_FONT_DIR when that is
  // set, else under the table's "root".
  static FontResources& builtIn();
  // Throws std::invalid_argument for a text that is not such a table.
  static std::unique_ptr<FontResources> fromJson(std::string_view json, const std::string& root = {});

  // The same object on every call for one name; null for a name the table does not hold.
  std::shared_ptr<const Font> Load(std::string_view name);
  const Font& fallback() const { return *fallback_; }

 private:
  std::string resolve(const std::string& resource, const std::string& file, const std::string& fallbackFile) const;

  std::string root_;
  std::shared_ptr<const Font> fallback_;
  std::map<std::string, Files, std::less<>> fonts_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Font>, std::less<>> loaded_;
};

}  // namespace engine
