#pragma once

#include <filesystem>
#include <string>

#include "platform/LocalCurrencyStorage.h"

namespace ripen::app {

// Reads the ripened coin's balance from a store file without changing it, and writes it as
// text.
class CoinInspector {
 public:
  using Reading = platform::LocalCurrencyStorage::StoredBalance;

  // What the existing `file` holds for the ripened coin; a file whose coins cannot be read at
  // all reads as unreadable, with the cause.
  static Reading read(const std::filesystem::path& file);
  // One line: "ripened_coin: 250", or why there is no balance to show.
  static std::string describe(const Reading& reading);
  // A stored value that is not a balance, or one that cannot be read.
  static bool damaged(const Reading& reading);
};

}  // namespace ripen::app
