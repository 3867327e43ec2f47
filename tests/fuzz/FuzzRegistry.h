#pragma once

#include "foundation/GameSettings.h"
#include "foundation/NrbfMember.h"
#include "foundation/NrbfRegistry.h"

// The classes the fuzzed reader accepts: the settings records and a small set that uses every
// member type (grid, list, int array, string, float, nested object).
inline void registerFuzzClasses() {
  using namespace Quillmoor::Ripened;
  GameSettings::nrbfClass();
  auto& registry = NrbfRegistry::global();
  registry.add(NrbfClass("Fuzz.Tile", {NrbfMember::int32("value")}));
  registry.add(NrbfClass("Fuzz.Board", {NrbfMember::objectGrid("pieces", "Fuzz.Tile"), NrbfMember::int32("size")}));
  registry.add(NrbfClass("Fuzz.Record", {
                                            NrbfMember::boolean("flag"),
                                            NrbfMember::single("ratio"),
                                            NrbfMember::string("name"),
                                            NrbfMember::object("board", "Fuzz.Board"),
                                            NrbfMember::objectArray("tiles", "Fuzz.Tile"),
                                            NrbfMember::int32Array("counts"),
                                            NrbfMember::object("next", "Fuzz.Record"),
                                        }));
}
