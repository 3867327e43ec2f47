#include "app/SalvageNotice.h"

namespace ripen::app {

std::string SalvageNotice::sentence(const std::string& store, const engine::StoreSalvage::Report& report) {
  std::string lost;
  if (report.lostRowsOf("prefs")) lost = "settings, progress and achievements";
  if (report.lostRowsOf("coins")) lost += lost.empty() ? "coins" : " and the coins";
  const std::string kept = "(the damaged file is kept as " + report.damagedFile.string() + ")";
  if (lost.empty()) return store + " was damaged and has been repaired: nothing of the progress was lost " + kept + ".";
  return store + " was damaged: what could be read of it is kept, but some of the " + lost +
         " could not be read and start afresh " + kept + ".";
}

}  // namespace ripen::app
