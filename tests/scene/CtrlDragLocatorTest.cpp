/*
 * Checks how drags and taps on the next piece become requests to the board. The tests move the
 * holder and send drag or tap events, the locator turns positions into cells, and a listener
 * writes down each request as a short text that the tests compare. The locator's state carries
 * over between events: the last piece announced decides whether a tap may rotate, and wand mode
 * changes what a tap means until a cell is chosen or the wand fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlDragLocator.h"
#include "scene/DragTransformMobile.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::CtrlDragLocator;
using Quillmoor::Ripened::Events;

// Writes down the requests the locator sends.
class Requests : public engine::NamedOperations {
 public:
  std::vector<std::string> seen;

  void onPlacePiece(engine::Vector2 at) { seen.push_back("place " + cell(at)); }
  void onPlacePieceFailed(engine::Vector2 at) { seen.push_back("fail " + cell(at)); }
  void onRotatePiece(engine::GameObject*) { seen.push_back("rotate"); }
  void onPlaceMagicWand(std::int32_t x, std::int32_t y) {
    seen.push_back("wand " + std::to_string(x) + "," + std::to_string(y));
  }
  // The table ties operation names to the methods above and is built once, on first use, then
  // shared by all instances.
  const engine::HandlerTable& handlers() const override {
    static const engine::HandlerTable table = engine::HandlerTable::For<Requests>()
                                                  .on("onPlacePiece", &Requests::onPlacePiece)
                                                  .on("onPlacePieceFailed", &Requests::onPlacePieceFailed)
                                                  .on("onRotatePiece", &Requests::onRotatePiece)
                                                  .on("onPlaceMagicWand", &Requests::onPlaceMagicWand);
    return table;
  }

 private:
  static std::string cell(engine::Vector2 at) {
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
  }
};

// A holder with two tiles and their shadows, the locator on it (offset 0.5, 0) and a
// listener of its requests.
class CtrlDragLocatorTest : public ::testing::Test {
 protected:
  CtrlDragLocatorTest() {
    for (const char* tile : {"Piece1 (1)", "Piece2 (1)"}) {
      // Each tile is a child of the holder with its own shadow below it, which gives paths such as
      // "Piece1 (1)/shadow". The shadows start hidden.
      world.CreateObject("shadow", &world.CreateObject(tile, &holder)).SetActive(false);
    }
    locator.offset = {0.5f, 0};
    world.RunPendingStarts();
    for (const std::string* event : {&Events::ON_PLACE_PIECE, &Events::ON_PLACE_PIECE_FAILED, &Events::ON_ROTATE_PIECE,
                                     &Events::ON_PLACE_MAGIC_WAND}) {
      EventManager::StartListening(*event, &requests);
    }
    // Announces a piece of two tiles, so the tests begin in the state in which a tap may rotate.
    EventManager::SendEvent(Events::ON_NEXT_PIECE, {std::shared_ptr<Quillmoor::Ripened::GameBoard>(twoTiles())});
  }

  static std::shared_ptr<Quillmoor::Ripened::GameBoard> twoTiles() {
    auto board = std::make_shared<Quillmoor::Ripened::GameBoard>(2);
    board->setPiece(0, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(1));
    board->setPiece(1, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(2));
    return board;
  }

  // Drops the holder with its top-left cell at world (px, py).
  std::string dropAt(float px, float py) {
    // The half added to x cancels the locator's offset. For (2, -3) the holder stands at 2.5, less
    // 0.5 gives column 2, and row 3 is y with its sign turned, since rows count downwards.
    holder.transform().localPosition = {px + 0.5f, py, -10};
    EventManager::SendEvent(Events::ON_DRAG_START, {&holder, engine::Vector3{}});
    EventManager::SendEvent(Events::ON_DRAG_STOP, {&holder, engine::Vector3{}});
    return requests.seen.empty() ? "" : requests.seen.back();
  }

  std::string tapAt(float x, float y) {
    // Clearing first lets a tap that sends no request be told apart from one that repeats an
    // earlier request.
    requests.seen.clear();
    EventManager::SendEvent(Events::ON_TAP, {&holder, engine::Vector3{x, y, 0}});
    return requests.seen.empty() ? "nothing" : requests.seen.back();
  }

  engine::World world;
  // The members below are created while this scope is in force. It is declared after the world, so
  // it ends before the world is destroyed.
  engine::World::Scope scope{world};
  engine::GameObject& holder = world.CreateObject("NextPiece");
  CtrlDragLocator& locator = holder.AddComponent<CtrlDragLocator>();
  Requests requests;
};

TEST_F(CtrlDragLocatorTest, DropsSnapWithinTheThresholdOnEachAxisAndRoundHalvesToEven) {
  struct Case {
    float px, py;
    const char* request;
  };
  // A drop must lie within about 0.4 of a cell's centre on both axes: 2.39 is 0.39 from column 2
  // and is placed, 2.41 is not. Failed drops still name the rounded cell, so 2.5 gives 2 and 3.5
  // gives 4. Cells from -1 to 5 are sent as placements although row 4 is the last on the board; 6
  // fails even when hit exactly.
  const Case cases[] = {
      {2, -3, "place 2,3"},      {2.39f, -3, "place 2,3"},  {2, -3.39f, "place 2,3"},   {1.61f, -2.61f, "place 2,3"},
      {2.41f, -3, "fail 2,3"},   {2, -2.59f, "fail 2,3"},   {2.5f, -3, "fail 2,3"},     {3.5f, -3, "fail 4,3"},
      {-0.5f, -3, "fail 0,3"},   {-1, -3, "place -1,3"},    {2, 1, "place 2,-1"},       {5, 0, "place 5,0"},
      {6, 0, "fail 6,0"},        {0, -6, "fail 0,6"},       {0, -5, "place 0,5"},       {-1.6f, 0, "fail -2,0"},
  };
  for (const Case& c : cases) EXPECT_EQ(dropAt(c.px, c.py), c.request) << c.px << ", " << c.py;
}

TEST_F(CtrlDragLocatorTest, ShadowsShowOnlyWhileDragged) {
  EventManager::SendEvent(Events::ON_DRAG_START, {&holder, engine::Vector3{}});
  EXPECT_TRUE(holder.findChildPath("Piece1 (1)/shadow")->activeSelf());
  EXPECT_TRUE(holder.findChildPath("Piece2 (1)/shadow")->activeSelf());
  EventManager::SendEvent(Events::ON_DRAG_STOP, {&holder, engine::Vector3{}});
  EXPECT_FALSE(holder.findChildPath("Piece1 (1)/shadow")->activeSelf());
  EXPECT_FALSE(holder.findChildPath("Piece2 (1)/shadow")->activeSelf());
}

TEST_F(CtrlDragLocatorTest, AMissingShadowIsLoggedAndTheDropStillHappens) {
  world.Destroy(*holder.findChildPath("Piece2 (1)/shadow"));
  // Destroy leaves the removal pending; this call carries it out, so the shadow is really gone
  // before the drag starts.
  world.DestroyPending();
  engine::Debug::Capture log;
  EXPECT_EQ(dropAt(1, -1), "place 1,1");
  EXPECT_TRUE(log.contains("no shadow at 'Piece2 (1)/shadow'"));
}

TEST_F(CtrlDragLocatorTest, APieceTakenAwayDuringTheDragIsNoFault) {
  EventManager::SendEvent(Events::ON_DRAG_START, {&holder, engine::Vector3{}});
  for (const auto& tile : holder.children()) world.Destroy(*tile);
  world.DestroyPending();
  // Begun after the drag start, so it covers the stop alone. Unlike a shadow missing at the start,
  // tiles that vanish during a drag must leave no line in the log.
  engine::Debug::Capture log;
  EventManager::SendEvent(Events::ON_DRAG_STOP, {&holder, engine::Vector3{}});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(locator.dragging);
}

TEST_F(CtrlDragLocatorTest, TapsRotateBelowTheBoardOnlyForPairsAndChooseACellInWandMode) {
  EXPECT_EQ(tapAt(2, -5), "rotate");
  EXPECT_EQ(tapAt(2, -4.4f), "nothing") << "row 4 is the board's last";
  // The new board has no tile set, so it replaces the pair, and the same kind of tap that rotated
  // before is now ignored.
  EventManager::SendEvent(Events::ON_NEXT_PIECE, {std::make_shared<Quillmoor::Ripened::GameBoard>(2)});
  EXPECT_EQ(tapAt(2, -6), "nothing") << "a single tile does not turn";

  // Wand mode switches dragging off, so that a touch picks a cell instead of moving the piece.
  // Both ways out, a chosen cell and a failed wand, must switch it on again, or the player could
  // no longer drag.
  auto& drag = holder.AddComponent<Quillmoor::Ripened::DragTransformMobile>();
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  EXPECT_FALSE(drag.isDragActive);
  EXPECT_EQ(tapAt(2.5f, -3.5f), "wand 2,4") << "halves to even: 2.5 -> 2, 3.5 -> 4";
  EXPECT_TRUE(drag.isDragActive) << "the tap itself leaves wand mode";
  EXPECT_EQ(tapAt(9, 9), "nothing");
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {0, 0});
  EXPECT_FALSE(locator.isMagicWandActive);
  EXPECT_TRUE(drag.isDragActive);
}

}  // namespace
