#pragma once

#include <string>

#include "engine/prefs/StoreSalvage.h"

namespace ripen::app {

// What the player is told when the store was found damaged and salvaged: one sentence that
// says whether any of the progress (the settings, progress and achievements in "prefs", the
// coins in "coins") could not be read, and where the damaged file is kept. The tables' own
// counts are in the salvage's log line.
class SalvageNotice {
 public:
  static std::string sentence(const std::string& store, const engine::StoreSalvage::Report& report);
};

}  // namespace ripen::app
