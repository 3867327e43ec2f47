/*
 * Prints the status, the two thresholds and the three multiplier tables of the scene's remote
 * configuration, each table on a line of its own through band().
 */
#include "app/headless/ConfigDump.h"

#include <sstream>

#include "engine/core/World.h"
#include "services/CtrlFirebase.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::CtrlFirebase;

void band(std::ostringstream& out, const char* name, const CtrlFirebase::Multipliers& table) {
  out << name;
  for (const auto& [multiplier, weight] : table) out << ' ' << multiplier << ':' << weight;
  out << '\n';
}

}  // namespace

std::string ConfigDump::describe(engine::World& world) {
  auto* firebase = world.FindObjectOfType<CtrlFirebase>();
  if (!firebase) return "no remote configuration in this scene\n";
  std::ostringstream out;
  // Both thresholds are read before any output, since a read can activate a finished fetch; the
  // status and tables printed below then belong to the same configuration.
  const int threshold1 = firebase->threshold1();
  const int threshold2 = firebase->threshold2();
  out << "status " << CtrlFirebase::statusName(firebase->status()) << '\n';
  out << "thresholds " << threshold1 << ' ' << threshold2 << '\n';
  band(out, "level1", firebase->level1Multipliers);
  band(out, "level2", firebase->level2Multipliers);
  band(out, "level3", firebase->level3Multipliers);
  return out.str();
}

}  // namespace ripen::app
