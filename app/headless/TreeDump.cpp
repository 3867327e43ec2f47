/*
 * Writes an object tree as text by walking it depth first, each parent before its children, into
 * one string that the recursion shares.
 */
#include "app/headless/TreeDump.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace ripen::app {

namespace {

std::string number(float v) {
  // Anything that would round to zero becomes plain 0: -0.004 prints as "0.00", while -0.006 still
  // prints as "-0.01".
  if (std::fabs(v) < 0.005f) v = 0;  // no "-0.00"
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

void dumpInto(std::string& out, const engine::GameObject& object, int depth) {
  // Leaves out the whole subtree, since the children are reached only through this object.
  if (object.destroyPending()) return;
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += object.name();
  if (!object.activeSelf()) out += " [inactive]";
  const engine::Vector3 p = object.transform().localPosition;
  out += " (" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")\n";
  for (const auto& child : object.children()) dumpInto(out, *child, depth + 1);
}

}  // namespace

std::string TreeDump::of(const engine::World& world) {
  std::string out;
  for (const auto& root : world.roots()) dumpInto(out, *root, 0);
  return out;
}

std::string TreeDump::of(const engine::GameObject& object) {
  std::string out;
  dumpInto(out, object, 0);
  return out;
}

}  // namespace ripen::app
