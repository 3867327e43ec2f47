#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// Data folders in which no store can be used: `prepare` makes one inside a temporary folder and
// returns the path to give as the data folder; `why` is part of the message that names it.
struct UnusableDataFolder {
  const char* name;
  std::function<std::filesystem::path(const TempFolder&)> prepare;
  std::string why;
};

inline std::vector<UnusableDataFolder> unusableDataFolders() {
  return {
      {"text in place of the store",
       [](const TempFolder& dir) {
         std::ofstream(dir / "ripen.db") << "this is not an SQLite file, just some text long enough to be a header";
         return dir.path();
       },
       "ripen.db is damaged (it is not a database)"},
      {"a store one byte long",
       [](const TempFolder& dir) {
         std::ofstream(dir / "ripen.db") << 'x';
         return dir.path();
       },
       "ripen.db is damaged (it is not a database)"},
      {"a folder in place of the store",
       [](const TempFolder& dir) {
         std::filesystem::create_directory(dir / "ripen.db");
         return dir.path();
       },
       "ripen.db is a folder, not a store file"},
      {"a file in place of the data folder",
       [](const TempFolder& dir) {
         std::ofstream(dir / "afile") << "in the way";
         return dir / "afile";
       },
       "afile is a file, not a folder"},
      {"a path through a file",
       [](const TempFolder& dir) {
         std::ofstream(dir / "afile") << "in the way";
         return dir / "afile" / "..";
       },
       "afile/.. cannot be reached: a part of the path is a file, not a folder"},
  };
}
