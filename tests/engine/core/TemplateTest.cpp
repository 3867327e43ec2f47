/*
 * Checks that instantiating a template builds a separate object tree each time and wakes it only
 * when it is complete and in place. TileView takes its readings in Awake, so the values it keeps
 * show what already existed at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Template;
using engine::Vector3;
using engine::World;

// A tile view's controller finds its "icon" child and notes where it stands when it wakes.
class TileView : public Component {
 public:
  void Awake() override {
    icon = gameObject().findChildPath("icon/sprite");
    wokeAt = transform().position();
  }
  GameObject* icon = nullptr;
  Vector3 wokeAt{};
};

// Adds the component first and the child it looks for last, so TileView can find icon/sprite only
// if Awake waits until the whole recipe has run.
Template tileTemplate() {
  return Template("Tile", [](GameObject& root) {
    root.AddComponent<TileView>();  // before its children exist
    root.transform().localScale = {0.9f, 0.9f, 1};
    World& world = root.world();
    GameObject& icon = world.CreateObject("icon", &root);
    world.CreateObject("sprite", &icon);
  });
}

TEST(TemplateTest, InstantiateWakesTheTreeOnlyOnceItIsWholeAndPlaced) {
  World world;
  GameObject& board = world.CreateObject("board");
  board.transform().localPosition = {-2, 2, 0};

  GameObject& tile = Instantiate(tileTemplate(), board, Vector3{1, -3, 0});

  auto* view = tile.GetComponent<TileView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(tile.parent(), &board);
  EXPECT_EQ(tile.name(), "Tile");
  EXPECT_NE(view->icon, nullptr);
  EXPECT_EQ(view->wokeAt, (Vector3{1, -3, 0}));
  // The position passed in is a world position. With the board at (-2, 2, 0), unscaled and
  // unrotated, the local one is (1 + 2, -3 - 2, 0) = (3, -5, 0).
  EXPECT_EQ(tile.transform().localPosition, (Vector3{3, -5, 0}));
  EXPECT_EQ(tile.transform().localScale, (Vector3{0.9f, 0.9f, 1}));
}

TEST(TemplateTest, EachInstanceIsItsOwnTree) {
  World world;
  const Template recipe = tileTemplate();
  GameObject& a = Instantiate(recipe, world);
  GameObject& b = Instantiate(recipe, world);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(world.roots().size(), 2u);
  EXPECT_NE(a.GetComponent<TileView>()->icon, b.GetComponent<TileView>()->icon);
}

}  // namespace
