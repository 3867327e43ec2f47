#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Debug.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "foundation/SecurePlayerPrefs.h"
#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementHub.h"
#include "achievements/DAchievementStore.h"
#include "tests/support/TempFolder.h"
#include "ui/CtrlUIManager.h"
#include "foundation/SettingsStore.h"
#include "model/GameBoard.h"
#include "scene/CtrlDragLocator.h"
#include "scene/DragTransformMobile.h"
#include "services/CtrlStore.h"
#include "tests/content/PlaySceneFixture.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::PiecePtr;

// Five rows of the text form, each ending in "\r\n".
std::string rows(std::initializer_list<const char*> lines) {
  // A string's index is the row y, counted from the top, and a character's index in it is the
  // column x. With "0000E" as the fifth string the E stands at (4, 4), and a '0' leaves its cell
  // empty.
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The scene on a level of its own, with a chosen next piece.
class PlayTest : public PlaySceneFixture {
 protected:
  // Opens nothing, because each test picks its own level and options in its body through openOn or
  // open.
  void SetUp() override {}

  // The three options passed to open are whether the tutorial is done, the level text, and whether
  // a game starts by itself. The deal has to follow open, because the started game announces a
  // piece of its own, which the chosen one then replaces.
  void openOn(const std::string& level, BoardPtr next) {
    open({true, level, true});
    deal(std::move(next));
    frames(1);
  }

  // The next piece, as the model announces it.
  void deal(BoardPtr next) {
    // The model is set before the event goes out, so a listener that reads nextBoard instead of
    // the event's argument finds the same board. Sending the event alone would leave the model
    // placing its old piece.
    game->model->nextBoard = next;
    EventManager::SendEvent(Events::ON_NEXT_PIECE, {next});
  }

  // Places the model's next piece by event, without a touch or the snapping of a drag. The cell
  // travels as a float vector, with y counted downwards as in the level text.
  void place(std::int32_t x, std::int32_t y) {
    EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{static_cast<float>(x), static_cast<float>(y)}});
  }

  engine::Animator* iconAnimator(std::int32_t x, std::int32_t y) const {
    engine::GameObject* view = game->boardView(x, y);
    return view ? view->findChild("icon")->GetComponent<engine::Animator>() : nullptr;
  }
};

// The fresh scene must agree in three places: the tile views with the model, the views' names with
// their cells, and the waiting pair with its holder.
TEST_F(PlayTest, TheLevelIsShownAndThePieceWaitsInItsHolder) {
  openOn(rows({"10000", "00000", "00300", "00000", "0000E"}), piece(1, 2));
  EXPECT_EQ(viewRows(), modelRows());
  EXPECT_NE(game->boardView(4, 4), nullptr);
  // World y points up while rows count down, so a view's name carries the negated row: cell (4, 4)
  // becomes "4_-4".
  EXPECT_EQ(game->boardView(4, 4)->name(), "4_-4");
  ASSERT_NE(game->nextPiece->findChild("Piece1 (1)"), nullptr);
  ASSERT_NE(game->nextPiece->findChild("Piece2 (1)"), nullptr);
  // A flat pair is centred on its holder, one tile half a cell to the left and the other half a
  // cell to the right.
  EXPECT_FLOAT_EQ(game->nextPiece->findChild("Piece2 (1)")->transform().localPosition.x, 0.5f);
}

// Uses open without a deal, so the piece checked is the one the game announces as it starts. The
// controller and the drag locator each keep their own isBoardTwoPieces flag, and a listener
// registered too late for that first announcement would still hold false.
TEST_F(PlayTest, TheFirstPieceOfTheSceneReachesEveryListener) {
  open({true, rows({"00000", "00000", "00000", "00000", "00000"}), true});
  ASSERT_EQ(game->model->status, GameModelStatus::STARTED);
  ASSERT_TRUE(game->isBoardTwoPieces) << "the first piece on an empty board is the pair 1|2";
  EXPECT_TRUE(game->nextPiece->GetComponent<Quillmoor::Ripened::CtrlDragLocator>()->isBoardTwoPieces);
}

// The drop is judged where the finger takes the piece, however soon it is let go after the
// finger stopped: the trailing holder has not got there yet.
TEST_F(PlayTest, ADragSnapsToTheCellWithinTheThresholdAndFliesBackBeyondIt) {
  struct Case {
    float dx, dy;
    bool placed;
  };
  const Case cases[] = {{0.39f, 0, true}, {0, -0.39f, true}, {0.41f, 0, false}, {0, 0.41f, false}, {-0.39f, 0.39f, true}};
  for (const float hold : {0.5f, 0.05f, 0.0f}) {
    for (const Case& c : cases) {
      openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(3));
      drag({2, -6.5f, 0}, fingerFor(1, 1, c.dx, c.dy), hold);
      EXPECT_EQ(game->model->board->pieces(1, 1) != nullptr, c.placed) << c.dx << ", " << c.dy << " held " << hold << " s";
      if (!c.placed) {
        frames(30);
        EXPECT_NEAR(game->nextPiece->transform().localPosition.x, 0.5f, 1e-4f) << "the holder flew back";
        EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 0);
      }
      EXPECT_EQ(viewRows(), modelRows());
    }
  }
}

// The first touch is held for two frames of 0.05 s, 0.1 s in all, which is too long for a tap and
// too short for a drag. The second touch, at the same point, is held for one such frame and counts
// as a tap.
TEST_F(PlayTest, ATouchOfExactlyTheThresholdNeitherTapsNorDrags) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  engine::Touch& touch = engine::Touch::of(engine_->world());
  touch.pointerDown(0, toScreen({2, -7, 0}));
  frames(2, 0.05f);
  touch.pointerUp(0, toScreen({2, -7, 0}));
  frames(1, 0.05f);
  // pieceAngle is -1 for a piece that hasn't been turned and 0 after its first turn, so the two
  // values tell "no tap" from "one tap".
  EXPECT_EQ(game->pieceAngle, -1) << "no tap: no rotation";
  EXPECT_FALSE(game->nextPiece->GetComponent<Quillmoor::Ripened::DragTransformMobile>()->dragging);

  touch.pointerDown(0, toScreen({2, -7, 0}));
  frames(1, 0.05f);
  touch.pointerUp(0, toScreen({2, -7, 0}));
  frames(1, 0.05f);
  EXPECT_EQ(game->pieceAngle, 0) << "a tap below the board at 0.05 s rotates the pair";
}

// The placed 1 at (1, 3) joins the 1s at (1, 1) and (1, 2), and the resulting 2 stands on the cell
// of the placement.
TEST_F(PlayTest, AMergePlaysAndLeavesTheViewsAgreeingWithTheBoard) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  EXPECT_EQ(game->mergeQueue.size(), 1u);
  // This has to be checked before any frame runs: the model has merged already, while the views
  // still show the three separate tiles.
  EXPECT_NE(viewRows(), modelRows()) << "the views catch up while the merge plays";
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
  EXPECT_EQ(game->model->board->pieces(1, 3)->value, 2);
}

TEST_F(PlayTest, AChainPlaysOneMergeAfterTheOtherAndOnlyTheFirstTargetHearsCombo) {
  // Placing a 1 on (1, 2) merges three 1s into a 2 there, which merges with the two 2s.
  openOn(rows({"00000", "01000", "00220", "01000", "00000"}), piece(1));
  // Both merges are worked out during this one call, so the queue holds two entries before
  // anything has played: first the 1s into a 2, then that 2 with those at (2, 2) and (3, 2) into a
  // 3.
  place(1, 2);
  ASSERT_EQ(game->mergeQueue.size(), 2u);
  // One frame takes the first entry off the queue and starts its animation, which is why the size
  // drops from 2 to 1.
  frames(1);
  engine::Animator* first = game->mergeReferenceAnimatorPiece.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCurrentAnimatorStateInfo(0).name, "TransformCombo");
  EXPECT_EQ(game->mergeQueue.size(), 1u);
  // Steps until the reference animator is no longer the first one. The limit of 300 frames turns a
  // merge that never ends into a failed expectation instead of an endless loop.
  for (int i = 0; i < 300 && game->mergeReferenceAnimatorPiece.get() == first; ++i) frames(1);
  // The loop also ends when the reference has become null between two merges, so the next merge
  // gets one more frame to set its own.
  frames(1);
  engine::Animator* second = game->mergeReferenceAnimatorPiece.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->GetBool("combo"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
  EXPECT_EQ(game->model->board->pieces(1, 2)->value, 3);
}

TEST_F(PlayTest, AMergeAnnouncedWhileAnotherPlaysSetsNewMergeAndWaits) {
  openOn(rows({"00000", "01000", "01000", "00000", "33000"}), piece(1));
  place(1, 3);
  // By now the first merge has left the queue and is playing, so the entry counted below can only
  // be the second merge.
  frames(3);
  engine::Animator* playing = game->mergeReferenceAnimatorPiece.get();
  ASSERT_NE(playing, nullptr);
  // The second placement needs a 3 to join the two at (0, 4) and (1, 4). The piece is dealt by
  // hand because the model's own choice could be any value.
  deal(piece(3));
  place(2, 4);
  // The flag is set on the animator already playing, while the new merge stays in the queue and
  // the reference still points to the old one. The second merge doesn't interrupt the first.
  EXPECT_TRUE(playing->GetBool("newmerge"));
  EXPECT_EQ(game->mergeQueue.size(), 1u);
  EXPECT_EQ(game->mergeReferenceAnimatorPiece.get(), playing);
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
}

TEST_F(PlayTest, AWandOnASixMakesAnExplosionThatClearsItsSquare) {
  openOn(rows({"E6E00", "23000", "00004", "00000", "00000"}), piece(1));
  // The wand is refused when the balance is below its price, so exactly that price is credited
  // first.
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.magicWand);
  // The 6 at (1, 0) becomes an E between two others, and three Es explode. The blast covers the
  // cells around (1, 0), which hold the 2 and the 3 of the second row, while the 4 at (4, 2) lies
  // outside.
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {1, 0});
  EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 1) << "only the 4 outside the blast is left";
  // The list holds the names of views, and only of those caught in the blast: the 2 at (0, 1) and
  // the 3 at (1, 1). The Es aren't in it, because their own merge takes them away.
  EXPECT_EQ(game->piecesToBomb, (std::vector<std::string>{"0_-1", "1_-1"}));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(game->piecesToBomb.empty());
  EXPECT_EQ(viewRows(), modelRows());
}

// The three "E"s go with their hints and marks, and the tiles of the blast square are seen to
// fade before the explosion removes them, not vanish from one frame to the next.
TEST_F(PlayTest, AnExplosionTakesItsHintsAlongAndItsBlastIsSeen) {
  openOn(rows({"E6E00", "23000", "00004", "00000", "00000"}), piece(1));
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.magicWand);
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {1, 0});
  for (int i = 0; i < 120 && !(game->merge && game->merge->value == GamePiece::E); ++i) frames(1);
  ASSERT_TRUE(game->merge && game->merge->value == GamePiece::E) << "the explosion plays";
  frames(1);
  for (int x = 0; x < 3; ++x) {
    engine::GameObject* e = game->boardView(x, 0);
    ASSERT_NE(e, nullptr) << x;
    EXPECT_FALSE(e->findChild("Canvas")->activeSelf()) << "the hint of the E at " << x;
    EXPECT_FALSE(e->findChild("NotificationIcn")->activeSelf()) << "the mark of the E at " << x;
  }
  const auto alphaOf = [](engine::GameObject& view) {
    return view.findChildPath("background/body")->GetComponent<engine::ShapeRenderer>()->color().a;
  };
  bool seenFading = false;
  for (int i = 0; i < 60 && game->boardView(0, 1); ++i) {
    const float alpha = alphaOf(*game->boardView(0, 1));
    seenFading = seenFading || (alpha > 0.05f && alpha < 0.95f);
    frames(1);
  }
  EXPECT_TRUE(seenFading) << "the 2 of the blast square fades before it goes";
  EXPECT_EQ(game->boardView(0, 1), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
}

TEST_F(PlayTest, AMissingViewOfTheBlastIsSkippedAndTheListStillEmptied) {
  openOn(rows({"E6E00", "23000", "00000", "00000", "00000"}), piece(1));
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.magicWand);
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {1, 0});
  // Removes one of the two listed views before playback reaches it. The other, 1_-1, is still
  // there, so the final comparison also shows that the loop went on after the gap.
  engine_->world().Destroy(*game->boardView(0, 1));
  // Recording starts just before settle, since the message is written when playback handles the
  // blast and not when the wand is used.
  engine::Debug::Capture log;
  ASSERT_TRUE(settle());
  EXPECT_TRUE(log.contains("no tile view 0_-1 to remove"));
  EXPECT_TRUE(game->piecesToBomb.empty());
  EXPECT_EQ(viewRows(), modelRows());
}

TEST_F(PlayTest, BombPiecesDuringAnotherMergeRemovesNothingAndKeepsTheNames) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  frames(1);
  // A merge of 1s fills no blast list, so the name is written in by hand. It belongs to a view
  // that exists, which means that a removal would find its target.
  game->piecesToBomb = {"1_-1"};
  // Called directly while an ordinary merge is playing. The names must survive the call, because
  // emptying the list here would leave a blast still waiting in the queue with nothing to remove.
  game->onDestroyBombedPieces();
  EXPECT_EQ(game->piecesToBomb.size(), 1u);
  EXPECT_NE(game->boardView(1, 1), nullptr);
}

TEST_F(PlayTest, ESixMergeMakesAnETileWithItsHintAndMark) {
  openOn(rows({"00000", "06000", "06000", "00000", "00000"}), piece(6));
  // A merge of three 6s gives an E, the value after 6. Settling comes first because the view at
  // (1, 3) changes to the new symbol only as the merge plays.
  place(1, 3);
  ASSERT_TRUE(settle());
  engine::GameObject* e = game->boardView(1, 3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(symbolOf(*e), 'E');
  EXPECT_TRUE(e->findChild("Canvas")->activeSelf());
  EXPECT_TRUE(e->findChild("NotificationIcn")->activeSelf());

  // One click on the hint has three effects checked below: the explanation opens, the setting that
  // asks for it is cleared, and the mark on this tile goes out.
  ASSERT_TRUE(e->findChildPath("Canvas/Button")->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(game->ui->isPopUpOpen("notificationPopUp")) << "the screens explain explosions";
  EXPECT_FALSE(game->settings->notifications->explosionNotif);
  EXPECT_FALSE(e->findChild("NotificationIcn")->activeSelf());
}

TEST_F(PlayTest, ADealtEShowsItsHintOnceOnTheBoard) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(GamePiece::E));
  // The same tile hides its hint while it waits in the holder and shows it once it stands on the
  // board.
  EXPECT_FALSE(game->nextPiece->findChild("Piece1 (1)")->findChild("Canvas")->activeSelf());
  place(3, 3);
  ASSERT_NE(game->boardView(3, 3), nullptr);
  EXPECT_TRUE(game->boardView(3, 3)->findChild("Canvas")->activeSelf());
}

TEST_F(PlayTest, TheHintShowsNoMarkOnceTheExplanationWasSeen) {
  openOn(rows({"00000", "00000", "0E000", "00000", "00000"}), piece(1));
  EXPECT_TRUE(game->boardView(1, 2)->findChild("NotificationIcn")->activeSelf());
  // Changing the setting directly doesn't touch views that already exist. The restart builds the
  // level's tiles again, and those follow the new value: the hint remains, but without its mark.
  game->settings->notifications->explosionNotif = false;
  game->onRestart();
  frames(1);
  EXPECT_TRUE(game->boardView(1, 2)->findChild("Canvas")->activeSelf());
  EXPECT_FALSE(game->boardView(1, 2)->findChild("NotificationIcn")->activeSelf());
}

TEST_F(PlayTest, RotationsCountToThreeAndBackAndTheRestPositionFollows) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  // Rest positions after turns one to five. pieceAngle runs 0, 1, 2, 3 and then 0 again, so the
  // fifth entry repeats the first, and -1 is not used again once a piece has been turned.
  const engine::Vector3 expected[] = {{-0.5f, 0.5f, -10}, {0, 1, -10}, {0.5f, 0.5f, -10}, {0, 0, -10}, {-0.5f, 0.5f, -10}};
  for (const engine::Vector3& rest : expected) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
    EXPECT_EQ(game->getPositionDependingOnRotation(), rest) << "pieceAngle " << game->pieceAngle;
  }
  EXPECT_EQ(game->pieceAngle, 0);
}

TEST_F(PlayTest, TheTutorialsSecondPieceDoesNotTurn) {
  // The first option leaves the tutorial unfinished, and no level is given, so the tutorial's own
  // boards and pieces are used.
  open({false, std::nullopt, true});
  place(2, 2);  // the tutorial's first piece, a single 1, into the centre
  ASSERT_EQ(game->model->state->tutorial->tutorialStep, 1);
  ASSERT_TRUE(game->isBoardTwoPieces);
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  // The turn is refused in both places: the counter stays at -1, and the model's pair still has a
  // tile in its second column.
  EXPECT_EQ(game->pieceAngle, -1);
  EXPECT_NE(game->model->nextBoard->pieces(1, 0), nullptr) << "still lying flat";
}

TEST_F(PlayTest, ARecycleRebuildsThePieceAtFullScaleAfterItsFlight) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  int dealt = 0;
  // Counts announcements of a next piece. It starts listening after openOn, so neither the scene's
  // first piece nor the dealt one is included.
  struct Counter : engine::NamedOperations {
    int* count;
    explicit Counter(int* c) : count(c) {}
    void onNextPiece(BoardPtr) { ++*count; }
    const engine::HandlerTable& handlers() const override {
      // A local static is built once and shared by all instances. This works because the table
      // holds member functions and no particular object.
      static const engine::HandlerTable table = engine::HandlerTable::For<Counter>().on("onNextPiece", &Counter::onNextPiece);
      return table;
    }
  } counter(&dealt);
  EventManager::StartListening(Events::ON_NEXT_PIECE, &counter);
  const int price = game->powerupPrices.recycleBin;
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(price + 5);
  // The first event starts the flight, and the second arrives while it is running and is ignored.
  // Accepting both would give two announcements and a second charge.
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  EXPECT_TRUE(game->isRecycling());
  frames(20);
  // After 20 frames the piece is still on its way and shrunken, and after 40 the flight is over.
  // Payment and the new piece come at that end, with the scale set back to one.
  EXPECT_LT(game->nextPiece->transform().localScale.x, 1);
  frames(20);
  EXPECT_FALSE(game->isRecycling());
  EXPECT_EQ(dealt, 1) << "one recycle at a time";
  EXPECT_EQ(Quillmoor::Ripened::CtrlStore::getAvailableRipenedCoins(), 5) << "charged once, after the flight";
  EXPECT_EQ(game->nextPiece->transform().localScale, engine::Vector3::one());
  EXPECT_EQ(game->nextPiece->transform().localPosition, game->getPositionDependingOnRotation());
  // The listener lives on this function's stack, so it has to be taken off before the function
  // returns, or the next announcement would call an object that is gone.
  EventManager::StopListening(Events::ON_NEXT_PIECE, &counter);
}

TEST_F(PlayTest, NoDragStartsWhileThePieceFliesToTheBin) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.recycleBin);
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  engine::Touch& touch = engine::Touch::of(engine_->world());
  // The finger goes down over the board in mid-flight and stays for 20 frames, far longer than a
  // drag needs to begin. The count of 1 at the end shows that the release placed nothing.
  touch.pointerDown(0, toScreen({2, -3, 0}));
  frames(20);
  EXPECT_FALSE(game->nextPiece->GetComponent<Quillmoor::Ripened::DragTransformMobile>()->dragging);
  touch.pointerUp(0, toScreen({2, -3, 0}));
  frames(20);
  EXPECT_FALSE(game->isRecycling());
  EXPECT_EQ(game->nextPiece->transform().localScale, engine::Vector3::one());
  EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 1);
}

TEST_F(PlayTest, ARecycleNoLongerPaidForKeepsThePiece) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  // Keeps the pointer, so the later comparison proves that the very same board object is held and
  // not an equal one dealt anew.
  const BoardPtr held = game->model->nextBoard;
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.recycleBin);
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  frames(10);
  // The balance is enough when the flight starts and one coin short when it ends. The price is
  // checked again at the end, so nothing is charged and the old piece comes back at full scale.
  Quillmoor::Ripened::CtrlStore::debitRipenedCoins(1);  // spent while the piece flew
  frames(30);
  EXPECT_EQ(game->model->nextBoard, held);
  EXPECT_EQ(Quillmoor::Ripened::CtrlStore::getAvailableRipenedCoins(), game->powerupPrices.recycleBin - 1);
  EXPECT_EQ(game->nextPiece->transform().localScale, engine::Vector3::one());
  EXPECT_NE(game->nextPiece->findChild("Piece2 (1)"), nullptr);
}

TEST_F(PlayTest, ARecycleNoLongerPaidForKeepsThePieceAsItWasTurned) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  // One turn before the flight brings the counter to 0. A failed recycle must not set it back to
  // -1, since the piece board stays turned and the rest position is derived from the counter.
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.recycleBin);
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  frames(10);
  Quillmoor::Ripened::CtrlStore::debitRipenedCoins(1);
  frames(30);
  EXPECT_EQ(game->pieceAngle, 0) << "the counter still matches the turned piece board";
  EXPECT_EQ(game->nextPiece->transform().localPosition, game->getPositionDependingOnRotation());
  EXPECT_NE(game->nextPiece->findChild("Piece1 (1)"), nullptr) << "the views as they were";
  EXPECT_NE(game->nextPiece->findChild("Piece2 (1)"), nullptr);
  // Aiming at (2, 2) puts the corner of the piece's own board there. The turned pair fills that
  // board's right column, so its tiles land at x = 2 + 1 = 3 in rows 2 and 3.
  drag({2, -6.5f, 0}, fingerFor(2, 2));
  EXPECT_NE(game->model->board->pieces(3, 2), nullptr) << "the upright pair lands under the finger";
  EXPECT_NE(game->model->board->pieces(3, 3), nullptr);
}

// A recycle asked for while the keyboard holds the piece is refused like one during a drag: its
// flight would be stopped by the drop, and the game would wait for it for ever.
TEST_F(PlayTest, NoRecycleWhileTheKeyboardHoldsThePiece) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1, 2));
  const BoardPtr held = game->model->nextBoard;
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.recycleBin);
  // This key press takes the piece out of its holder and onto the board, where it stays held until
  // Enter.
  engine::Keyboard::of(engine_->world()).press("Left");
  frames(1);
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  // Forty frames would be enough for a whole flight, so an unchanged piece means that none was
  // started.
  frames(40);
  EXPECT_FALSE(game->isRecycling());
  EXPECT_EQ(game->model->nextBoard, held);
  engine::Keyboard::of(engine_->world()).press("Enter");
  frames(1);
  // The level's single 1 plus the two tiles of the pair make 3.
  EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 3) << "the held pair is dropped and placed";
}

TEST_F(PlayTest, TheWandNeedsItsPriceAndIsChargedWhenItHasWorked) {
  openOn(rows({"30000", "00000", "00000", "00000", "00000"}), piece(1));
  const int price = game->powerupPrices.magicWand;
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(price - 1);
  int refusals = 0;
  // Counts refusals. The handler receives the cell but ignores it, because an activation and a
  // placement are told apart by when they happen.
  struct Refusals : engine::NamedOperations {
    int* count;
    explicit Refusals(int* c) : count(c) {}
    void onMagicWandFailed(std::int32_t, std::int32_t) { ++*count; }
    const engine::HandlerTable& handlers() const override {
      static const engine::HandlerTable table =
          engine::HandlerTable::For<Refusals>().on("onMagicWandFailed", &Refusals::onMagicWandFailed);
      return table;
    }
  } listener(&refusals);
  EventManager::StartListening(Events::ON_MAGIC_WAND_FAILED, &listener);
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  // The refusal of an activation is sent on a later frame and not from within the event, so the
  // count can be read only after this step.
  frames(1);
  EXPECT_EQ(refusals, 1) << "one coin short";
  EXPECT_FALSE(game->nextPiece->GetComponent<Quillmoor::Ripened::CtrlDragLocator>()->isMagicWandActive)
      << "the refusal comes after every listener armed the wand";
  // Trying to place with one coin short is refused too and raises the count to 2. The activation
  // after the missing coin is credited adds none, so 2 is still right further down.
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  EXPECT_EQ(game->model->board->pieces(0, 0)->value, 3);

  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(1);
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  frames(1);
  EXPECT_EQ(refusals, 2) << "only the tap's own refusal, not the activation's";
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  EXPECT_EQ(game->model->board->pieces(0, 0)->value, 4);
  EXPECT_EQ(Quillmoor::Ripened::CtrlStore::getAvailableRipenedCoins(), 0);
  // The listener is removed before the ASSERT that follows, because a failing ASSERT leaves the
  // function at once and would skip the removal.
  EventManager::StopListening(Events::ON_MAGIC_WAND_FAILED, &listener);
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
}

TEST_F(PlayTest, AFinishedGameCreditsItsCoins) {
  // Only (4, 4) is free, and the tiles alternate so that no equal ones touch. A 3 there merges
  // with nothing and fills the board, which ends the game.
  openOn(rows({"12121", "21212", "12121", "21212", "12120"}), piece(3));
  game->model->stats->mergeCounts[0] = 12;  // as if twelve 1s had ripened earlier in the game
  place(4, 4);
  ASSERT_EQ(game->model->status, GameModelStatus::FINISHED);
  EXPECT_GT(game->model->stats->getWonCoins(), 0);
  EXPECT_EQ(Quillmoor::Ripened::CtrlStore::getAvailableRipenedCoins(), game->model->stats->getWonCoins());
  // Destroyed views stay among the children until the frame has run, so the count is 1 here and 0
  // after one step.
  EXPECT_EQ(game->nextPiece->children().size(), 1u);
  frames(1);
  EXPECT_TRUE(game->nextPiece->children().empty());
}

TEST_F(PlayTest, GoingHomeDuringPlaybackStoresTheHighScoreAndDropsTheQueue) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  const std::int32_t score = game->model->state->highScore;
  ASSERT_GT(score, 0);
  game->onHome();
  EXPECT_TRUE(game->mergeQueue.empty());
  EXPECT_EQ(game->merge, nullptr);
  EXPECT_EQ(game->model->status, GameModelStatus::STOPPED);
  frames(5);
  EXPECT_EQ(viewRows(), modelRows()) << "the kept game's views show its board, the dropped merge's result included";

  GameModel reread(1);
  reread.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  reread.loadState();
  ASSERT_NE(reread.state, nullptr);
  EXPECT_EQ(reread.state->highScore, score);
}

TEST_F(PlayTest, TheBackKeyGoesHomeFromAGameAndQuitsFromHome) {
  openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(1));
  // The same key depends on the state: with a game running it stops the game and shows home, and
  // at home it quits. The frame after each press lets the scene handle it.
  engine_->pressBackKey();
  frames(1);
  EXPECT_EQ(game->model->status, GameModelStatus::STOPPED);
  EXPECT_FALSE(engine_->hasQuit());
  engine_->pressBackKey();
  frames(1);
  EXPECT_TRUE(engine_->hasQuit());
}

TEST_F(PlayTest, PauseStoresTheSettingsAndTheProgress) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  game->settings->hasSound = false;
  // Pausing stores the settings and the progress together, without the game being stopped. Both
  // are read back through fresh objects and not from the running scene.
  engine_->applicationPause(true);
  const auto settings = Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::English);
  EXPECT_FALSE(settings->hasSound);
  GameModel reread(1);
  reread.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  reread.loadState();
  reread.loadStats();
  ASSERT_NE(reread.stats, nullptr);
  EXPECT_EQ(reread.stats->score, game->model->stats->score);
}

TEST_F(PlayTest, QuittingStoresTheSettingsAndTheProgress) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  game->settings->notifications->explosionNotif = false;
  // Quitting stores the same things as a pause. This test looks at the nested notification flag
  // and the high score, where the one above looks at the sound setting and the running score.
  engine_->quit();
  EXPECT_FALSE(Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::English)->notifications->explosionNotif);
  GameModel reread(1);
  reread.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  reread.loadState();
  ASSERT_NE(reread.state, nullptr);
  EXPECT_EQ(reread.state->highScore, game->model->state->highScore);
}

TEST_F(PlayTest, AGameLeftInProgressComesBackWithItsBoardAndPiece) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(3, 4));
  place(0, 0);
  ASSERT_TRUE(settle());
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  // Both texts are copied before quitting, because opening the scene again replaces the objects
  // they come from.
  const std::string board = modelRows();
  const std::string held = game->model->nextBoard->asString();
  engine_->quit();
  frames(1);

  // No options are given, so no level overrides the stored game and the scene resumes it.
  open({});
  ASSERT_TRUE(game->model->resumedGame());
  EXPECT_EQ(modelRows(), board);
  EXPECT_EQ(viewRows(), board) << "the views stand where the tiles were left";
  EXPECT_EQ(game->model->nextBoard->asString(), held) << "the held piece, turned as it was";
}

// The next piece's views as name, cell of the holder and turn, and the holder's place.
std::string pieceViews(const Quillmoor::Ripened::CtrlGame& game) {
  std::vector<std::string> views;
  for (const auto& view : game.nextPiece->children()) {
    if (view->destroyPending()) continue;
    const engine::Transform& at = view->transform();
    views.push_back(view->name() + " " + std::to_string(std::lround(at.localPosition.x + 0.5f)) + "," +
                    std::to_string(std::lround(-at.localPosition.y)) + " " + std::to_string(std::lround(at.localRotationZ)));
  }
  std::sort(views.begin(), views.end());
  const engine::Vector3 holder = game.nextPiece->transform().localPosition;
  std::string text;
  for (const std::string& view : views) text += view + "; ";
  return text + "holder " + std::to_string(holder.x) + "," + std::to_string(holder.y);
}

// A piece turned once, twice or three times before a quit comes back as it was shown: its turn
// counters, its views' names, cells and turns, and the holder's rest; the next turn then moves
// each view on to the cell the model gives its tile.
TEST_F(PlayTest, APieceTurnedBeforeAQuitComesBackTurnedWithItsViews) {
  for (int turns = 1; turns <= 3; ++turns) {
    openOn(rows({"10000", "00000", "00000", "00000", "00000"}), piece(3, 4));
    for (int i = 0; i < turns; ++i) {
      EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
      frames(30);
    }
    const std::string shownBefore = pieceViews(*game);
    const int angle = game->pieceAngle;
    const int clip = game->ui->pieceAngle;
    engine_->quit();
    open({});
    ASSERT_TRUE(game->model->resumedGame()) << turns;
    frames(1);
    EXPECT_EQ(game->pieceAngle, angle) << turns;
    EXPECT_EQ(game->ui->pieceAngle, clip) << turns;
    EXPECT_EQ(pieceViews(*game), shownBefore) << turns;

    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
    frames(30);
    const GameBoard& cells = *game->model->nextBoard;
    for (const auto& [name, value] : {std::pair{"Piece1 (1)", 3}, std::pair{"Piece2 (1)", 4}}) {
      const engine::Vector3 local = game->nextPiece->findChild(name)->transform().localPosition;
      const PiecePtr& tile = cells.pieces(static_cast<int>(std::lround(local.x + 0.5f)), static_cast<int>(std::lround(-local.y)));
      ASSERT_NE(tile, nullptr) << name << " after " << turns + 1 << " turns";
      EXPECT_EQ(tile->value, value) << name << " after " << turns + 1 << " turns";
    }
  }
}

// The achievement counts of a turn are committed with the turn: a second connection to the
// store file, as the next start after a kill would open it, finds them without a pause or quit.
TEST_F(PlayTest, AKillAfterATurnKeepsTheTurnsAchievementCounts) {
  TempFolder folder;
  const std::unique_ptr<engine::PreferenceStore> file = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope onFile{*file};
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  place(1, 3);
  ASSERT_TRUE(settle());
  const auto storedCount = [&](const std::string& prop) {
    const std::unique_ptr<engine::PreferenceStore> reader = engine::PreferenceStore::open(folder / "ripen.db");
    for (std::size_t i = 0; i < Quillmoor::Ripened::DAchievementHub::ACHIEVEMENT_NUMBER; ++i) {
      std::string why;
      const auto track = Quillmoor::Ripened::DAchievementStore::decode(
          reader->GetString(Quillmoor::Ripened::DAchievementStore::key(i)), why);
      if (!track) continue;
      const auto& condition = track->front()->conditions.front();
      if (condition.prop == prop) return condition.value;
    }
    return -1;
  };
  EXPECT_EQ(storedCount("one"), 3);
  EXPECT_EQ(storedCount("pieces"), 3);
  deal(piece(2, 3));
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  EXPECT_EQ(storedCount("rotate"), 1) << "a turn of the piece is stored with the game too";
  engine_.reset();
}

TEST_F(PlayTest, NothingActsBeforeAGameRuns) {
  // The last option keeps the game from starting, so a board and controllers exist but no game
  // runs. Each of the four events must then leave no trace.
  open({true, rows({"00000", "00000", "00000", "00000", "00000"}), false});
  engine::Debug::Capture log;
  place(0, 0);
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  frames(40);
  EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 0);
  EXPECT_EQ(game->pieceAngle, -1);
  EXPECT_FALSE(game->isRecycling());
  // rfind with start 0 matches only at the beginning of the line, so a line that merely contains
  // "error" further on is accepted.
  for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

// The scene loaded again into the same engine: the first scene's controllers are gone and hear
// nothing more; the new ones play.
TEST_F(PlayTest, TheSceneLoadedAgainPlaysAMoveAndTheOldControllersHearNothing) {
  openOn(rows({"00000", "01000", "01000", "00000", "00000"}), piece(1));
  engine::Debug::Capture log;
  ASSERT_TRUE(engine_->scenes().LoadScene(ripen::content::MainScene::kName));
  // The old pointer belongs to the scene just replaced, so the new controller is looked up before
  // anything touches game again.
  game = engine_->world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  ASSERT_NE(game, nullptr);
  // These values have to be in place before the first frame, on which the controller starts its
  // game from them.
  game->seed = 7;
  game->levelAsset = rows({"00000", "01000", "01000", "00000", "00000"});
  game->startOnFirstFrame = true;
  frames(2);
  ASSERT_EQ(game->model->status, GameModelStatus::STARTED);
  deal(piece(1));
  frames(1);
  place(1, 3);
  ASSERT_TRUE(settle());
  EXPECT_EQ(game->model->board->pieces(1, 3)->value, 2) << "the three dots ripened";
  EXPECT_EQ(viewRows(), modelRows());
  for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

TEST_F(PlayTest, AWandOnAFinishedBoardIsRefused) {
  openOn(rows({"12121", "21212", "12121", "21212", "12120"}), piece(3));
  place(4, 4);
  ASSERT_EQ(game->model->status, GameModelStatus::FINISHED);
  // Taken after the finishing move. An equal count later shows that the wand was not recorded as a
  // move.
  const std::size_t moves = game->model->stats->moves.size();
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  EXPECT_EQ(game->model->stats->moves.size(), moves);
  EXPECT_EQ(game->model->status, GameModelStatus::FINISHED);
}

}  // namespace

namespace {

class KeyboardPlayTest : public PlayTest {
 protected:
  // The frame after the key lets the scene act on it before the next press, so a series of calls
  // gives one step each.
  void press(const char* key) {
    engine::Keyboard::of(engine_->world()).press(key);
    frames(1);
  }

  // The board cell under a tile of the next piece, where the player sees it.
  std::string cellShown(const char* tile) const {
    const engine::Vector3 at = game->nextPiece->findChild(tile)->transform().position();
    return std::to_string(static_cast<int>(std::lround(at.x))) + "," + std::to_string(static_cast<int>(std::lround(-at.y)));
  }
};

// A pair 3|4 turned at rest (before the first arrow), then aimed with the keys, turned or not:
// its tiles are shown on the board, on the cells where Enter puts them.
TEST_F(KeyboardPlayTest, TheAimedPieceLandsWhereItIsShownTurnedOrNot) {
  struct Case {
    int turnsAtRest;
    std::vector<const char*> keys;
    const char* three;  // the cells of the 3 and the 4, "x,y"
    const char* four;
  };
  const Case cases[] = {
      {0, {"Left", "Space"}, "2,2", "2,3"},                   // turned where it is aimed
      {0, {"Left", "Space", "Space", "Right"}, "3,3", "2,3"}, // twice, then moved on
      {0, {"Right", "Right", "Right", "Right"}, "3,2", "4,2"}, // both tiles stay on the board
      {1, {"Left", "Left", "Left", "Left"}, "0,2", "0,3"},    // an upright pair reaches column 0
      {2, {"Up", "Up", "Up", "Up"}, "2,0", "1,0"},            // a pair in the lower row reaches row 0
      {0, {"Down", "Down", "Down", "Space"}, "2,3", "2,4"},   // a turn at the bottom stays on the board
      {0, {"Space", "Left"}, "2,2", "2,3"},                   // aimed while it turns at rest
  };
  for (const Case& c : cases) {
    openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(3, 4));
    for (int turn = 0; turn < c.turnsAtRest; ++turn) {
      press("Space");
      frames(10);
    }
    for (const char* key : c.keys) press(key);
    frames(20);
    const std::string keys = ::testing::PrintToString(std::vector<std::string>(c.keys.begin(), c.keys.end()));
    EXPECT_EQ(cellShown("Piece1 (1)"), c.three) << keys;
    EXPECT_EQ(cellShown("Piece2 (1)"), c.four) << keys;
    press("Enter");
    EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 2) << keys;
    ASSERT_TRUE(settle());
    EXPECT_EQ(viewRows(), modelRows()) << keys;
    const int x3 = c.three[0] - '0', y3 = c.three[2] - '0', x4 = c.four[0] - '0', y4 = c.four[2] - '0';
    ASSERT_NE(game->model->board->pieces(x3, y3), nullptr) << keys;
    EXPECT_EQ(game->model->board->pieces(x3, y3)->value, 3) << keys;
    ASSERT_NE(game->model->board->pieces(x4, y4), nullptr) << keys;
    EXPECT_EQ(game->model->board->pieces(x4, y4)->value, 4) << keys;
  }
}

TEST_F(KeyboardPlayTest, ArrowsMoveThePieceOverTheBoardAndEnterDropsIt) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(3, 4));
  press("Left");   // onto the board: the pair's left tile on (1, 2)
  // The left tile goes from (1, 2) to (0, 2), and two presses of Up bring it to row 0. The third
  // would leave the board and changes nothing, so Enter drops the pair on (0, 0) and (1, 0).
  press("Left");
  press("Up");
  press("Up");
  press("Up");     // row 0 is the top
  press("Enter");
  ASSERT_NE(game->model->board->pieces(0, 0), nullptr);
  EXPECT_EQ(game->model->board->pieces(0, 0)->value, 3);
  EXPECT_EQ(game->model->board->pieces(1, 0)->value, 4);
  ASSERT_TRUE(settle());
  EXPECT_EQ(viewRows(), modelRows());
}

TEST_F(KeyboardPlayTest, SpaceTurnsAPairAndTheArmedWandFreezesTheKeys) {
  openOn(rows({"00000", "00000", "00000", "00000", "00000"}), piece(3, 4));
  press("Space");
  EXPECT_EQ(game->pieceAngle, 0);
  // Without the price the activation would be refused, the keys would stay live and the checks
  // below would test nothing.
  Quillmoor::Ripened::CtrlStore::creditRipenedCoins(game->powerupPrices.magicWand);
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  press("R");
  press("Left");
  press("Enter");
  EXPECT_EQ(game->pieceAngle, 0);
  EXPECT_EQ(game->model->board->GetBoardPiecesCount(), 0);
}

}  // namespace
