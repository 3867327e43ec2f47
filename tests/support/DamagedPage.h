#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

// Overwrites page `page` (counted from 1) of an SQLite file of 4096-byte pages with noise, as a
// failing disk sector would.
inline void damagePage(const std::filesystem::path& file, int page) {
  constexpr std::streamoff kPageSize = 4096;
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((page - 1) * kPageSize);
  const std::string noise(static_cast<std::size_t>(kPageSize), '\xA5');
  out.write(noise.data(), kPageSize);
}

// The first page of `table` in an SQLite file (0 when there is no such table), to damage one
// table and not another.
inline int rootPageOf(const std::filesystem::path& file, const std::string& table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &query, nullptr);
  sqlite3_bind_text(query, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return page;
}
