#include "engine/prefs/StoreJournal.h"

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "engine/log/Debug.h"

namespace engine {

namespace {

// Byte 18 of an SQLite header is 2 while the file is kept by a write-ahead log.
bool keptByALog(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char version = 0;
  return in.seekg(18) && in.get(version) && version == 2;
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

// A write-ahead log would grow to its checkpoint (4 MB) and be copied whole after every commit.
const char* StoreJournal::mode() { return "DELETE"; }

// The browser's connections share no memory for a write-ahead log's index, so a file that an
// earlier build kept with a log would never finish its first read. With exclusive locking the
// index is the connection's own: the log's commits are read, and a writable connection moves
// them into the file and keeps it with a rollback journal from then on.
void StoreJournal::adopt(sqlite3* db, const std::filesystem::path& file, bool writable) {
  if (!keptByALog(file) || !execute(db, "PRAGMA locking_mode=EXCLUSIVE") || !writable) return;
  if (!execute(db, "PRAGMA journal_mode=DELETE")) {
    Debug::LogWarning("Store: " + file.string() + " keeps its write-ahead log for this run (" + sqlite3_errmsg(db) + ")");
    return;
  }
  execute(db, "PRAGMA locking_mode=NORMAL; SELECT count(*) FROM sqlite_schema");
  Debug::Log("Store: " + file.string() + " had a write-ahead log; its commits are in the file, which now has a rollback journal");
}

}  // namespace engine
