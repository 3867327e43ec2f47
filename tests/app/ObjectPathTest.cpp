/*
 * Looks up objects by slash-separated path and prints the object tree as text, both against one
 * small world that the fixture builds. That world has nested, inactive and same-named objects.
 * Each test gets a fresh one, so destroying an object in one test does not affect the other.
 */
#include <gtest/gtest.h>

#include "app/headless/ObjectPath.h"
#include "app/headless/TreeDump.h"
#include "engine/core/World.h"

namespace {

using ripen::app::ObjectPath;
using ripen::app::TreeDump;

class ObjectPathTest : public ::testing::Test {
 protected:
  ObjectPathTest() : scope(world) {
    auto& canvas = world.CreateObject("Canvas");
    auto& panel = world.CreateObject("Panel", &canvas);
    panel.SetActive(false);
    auto& button = world.CreateObject("Play Button", &panel);
    // In the dump 1.234 becomes 1.23, and -0.001 becomes 0.00 without a minus sign.
    button.transform().localPosition = {1.234f, -0.001f, 0};
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    world.CreateObject("Canvas");  // a second root of the same name, without children
  }
  engine::World world;
  // Built from world, so it must be declared after it; it is also destroyed before it.
  engine::World::Scope scope;
};

TEST_F(ObjectPathTest, FindsObjectsByPathWhetherActiveOrNot) {
  engine::GameObject* button = ObjectPath::resolve(world, "Canvas/Panel/Play Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ObjectPath::of(*button), "Canvas/Panel/Play Button");
  EXPECT_EQ(ObjectPath::resolve(world, "/Canvas/Panel"), button->parent());
  EXPECT_NE(ObjectPath::resolve(world, "Hidden"), nullptr);
  // "Panel" exists but is not a root, and a path has to start at a root.
  for (const char* missing : {"", "/", "Nowhere", "Canvas/Nowhere", "Panel", "Canvas/Panel/Play Button/Deeper"}) {
    EXPECT_EQ(ObjectPath::resolve(world, missing), nullptr) << missing;
  }
}

TEST_F(ObjectPathTest, TreeDumpShowsNestingActiveFlagsAndRoundedPositions) {
  EXPECT_EQ(TreeDump::of(world),
            "Canvas (0.00, 0.00, 0.00)\n"
            "  Panel [inactive] (0.00, 0.00, 0.00)\n"
            "    Play Button (1.23, 0.00, 0.00)\n"
            "Hidden [inactive] (0.00, 0.00, 0.00)\n"
            "Canvas (0.00, 0.00, 0.00)\n");
  world.Destroy(*ObjectPath::resolve(world, "Hidden"));
  EXPECT_EQ(TreeDump::of(*ObjectPath::resolve(world, "Canvas/Panel")),
            "Panel [inactive] (0.00, 0.00, 0.00)\n"
            "  Play Button (1.23, 0.00, 0.00)\n");
  EXPECT_EQ(TreeDump::of(world).find("Hidden"), std::string::npos);
}

}  // namespace
