#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The page size of an SQLite file, from its header.
inline std::streamoff pageSizeOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char size[2] = {};
  in.seekg(16);
  in.read(reinterpret_cast<char*>(size), sizeof size);
  const std::streamoff bytes = size[0] << 8 | size[1];
  return bytes == 1 ? 65536 : bytes;
}

// Overwrites page `page` (counted from 1) of an SQLite file with noise (or `fill`), as a
// failing disk sector would.
inline void damagePage(const std::filesystem::path& file, int page, char fill = '\xA5') {
  const std::streamoff pageSize = pageSizeOf(file);
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((page - 1) * pageSize);
  const std::string noise(static_cast<std::size_t>(pageSize), fill);
  out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

// The values of `table` in an SQLite file as SQL literals, by key; with `key`, only the row of
// that key, looked up by it, as the game reads it. A row that cannot be read is left out.
inline std::map<std::string, std::string> rowsOf(const std::filesystem::path& file, const std::string& table,
                                                 const std::string& keyColumn, const std::string& valueColumn,
                                                 const std::optional<std::string>& key = std::nullopt) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                  nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db,
                     ("SELECT " + keyColumn + ", quote(" + valueColumn + ") FROM " + table +
                      (key ? " WHERE " + keyColumn + " = ?1" : ""))
                         .c_str(),
                     -1, &query, nullptr);
  if (key) sqlite3_bind_text(query, 1, key->c_str(), -1, SQLITE_TRANSIENT);
  std::map<std::string, std::string> rows;
  while (sqlite3_step(query) == SQLITE_ROW) {
    rows[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return rows;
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

// The pages of table or index `name` in an SQLite file, of `type` ("leaf", "internal",
// "overflow") or of any type, in page order.
inline std::vector<int> pagesOf(const std::filesystem::path& file, const std::string& name, const std::string& type = "") {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND (?2 = '' OR pagetype = ?2) ORDER BY pageno", -1,
                     &query, nullptr);
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(query, 2, type.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<int> pages;
  while (sqlite3_step(query) == SQLITE_ROW) pages.push_back(sqlite3_column_int(query, 0));
  sqlite3_finalize(query);
  sqlite3_close(db);
  return pages;
}
