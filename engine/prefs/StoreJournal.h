#pragma once

#include <filesystem>

struct sqlite3;

namespace engine {

// How a store file keeps the commit under way until it is whole (SQLite's journal mode). The
// desktop keeps a write-ahead log beside the file. The browser (StoreJournal.web.cpp) copies
// whole files into its storage after each commit, so there a rollback journal that is deleted
// at the end of each commit leaves the database file alone holding every commit, and a copy
// made half way through a commit holds the journal that undoes it.
struct StoreJournal {
  static const char* mode();  // the value of PRAGMA journal_mode

  // Readies the fresh connection `db` to `file` for its first read; a `writable` one may
  // change the file's journal to this build's.
  static void adopt(sqlite3* db, const std::filesystem::path& file, bool writable);
};

}  // namespace engine
