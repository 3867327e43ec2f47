#pragma once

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
