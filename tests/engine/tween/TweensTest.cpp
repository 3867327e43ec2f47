/*
 * Checks tweens at two levels: stepped directly with no world, and played in a world whose engine
 * is stepped frame by frame. A step advances time, eases the value and hands it to a setter or
 * transform, then runs the completion callback once when the duration is reached. Tweens can be
 * killed by target, tied to an object's life, or placed on a sequence's time line, which then
 * drives them. Failures and misuse are read back from the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class TweensTest : public ::testing::Test {
 protected:
  GameObject& object(const std::string& name = "holder", GameObject* parent = nullptr) {
    return engine.world().CreateObject(name, parent);
  }
  void frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) engine.step(dt);
  }

  Engine engine;
};

void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A step returns true while the tween still has time left and false from the step that completes
// it. Stepping a completed tween is harmless: it returns false again and does not repeat the
// callback.
TEST(TweenStep, CompletesExactlyOnTheStepThatReachesItsDuration) {
  struct Case {
    float duration;
    float dt;
    int steps;
  };
  // 60 steps of 1/60 s do not sum to exactly 1 in floating point, yet step 60 must complete and
  // step 59 must not. A zero duration still takes one step, and a step longer than the duration
  // ends on the exact end value.
  for (const Case& c : {Case{0.3f, 0.1f, 3}, Case{1.0f, 1 / 60.0f, 60}, Case{0.5f, 0.25f, 2},
                        Case{1.2f, 0.02f, 60}, Case{0.0f, 0.1f, 1}, Case{0.2f, 0.5f, 1}}) {
    float value = -1;
    int completions = 0;
    auto tween = engine::FloatTween::To(0, 10, c.duration, [&](float v) { value = v; });
    tween->setEase(Tween::Ease::Linear)->onComplete([&] { ++completions; });
    for (int i = 1; i < c.steps; ++i) {
      ASSERT_TRUE(tween->step(c.dt)) << "duration " << c.duration << " dt " << c.dt << " step " << i;
      EXPECT_LT(value, 10);
    }
    EXPECT_FALSE(tween->step(c.dt)) << "duration " << c.duration << " dt " << c.dt;
    EXPECT_EQ(value, 10) << "the end value is exact";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->step(c.dt));
    EXPECT_EQ(completions, 1);
  }
}

// With t = 0.5 the quadratic curves give t * t = 0.25 for InQuad, 1 - 0.25 = 0.75 for OutQuad and
// 2 * 0.25 = 0.5 for InOutQuad.
TEST(TweenStep, EasesFollowTheirCurves) {
  struct Case {
    Tween::Ease ease;
    float atHalf;
  };
  for (const Case& c : {Case{Tween::Ease::Linear, 0.5f}, Case{Tween::Ease::OutQuad, 0.75f},
                        Case{Tween::Ease::InQuad, 0.25f}, Case{Tween::Ease::InOutQuad, 0.5f}}) {
    // A tween may have no setter; its current value is then read from the tween itself.
    auto tween = engine::FloatTween::To(0, 1, 1, nullptr);
    tween->setEase(c.ease);
    tween->step(0.5f);
    EXPECT_FLOAT_EQ(tween->value(), c.atHalf);
  }
  EXPECT_EQ(engine::FloatTween::To(0, 1, 1, nullptr)->ease(), Tween::Ease::OutQuad) << "the default ease";
}

TEST_F(TweensTest, TweenPlayedInAFrameFirstStepsInTheNextAndCompletesLater) {
  GameObject& holder = object();
  bool completed = false;
  frames(1);
  // Enqueued work runs inside the next frame, so the tween starts in the middle of a frame. Its
  // first step comes one frame later, and at 0.1 s per frame a 0.2 s move is halfway after that
  // step and done after the next.
  engine.dispatcher().Enqueue([&] {
    Tweens::DOLocalMove(holder.transform(), {2, 0, 0}, 0.2f)
        ->setEase(Tween::Ease::Linear)
        ->onComplete([&] { completed = true; });
  });
  frames(1);
  EXPECT_EQ(holder.transform().localPosition.x, 0) << "no step in the frame that played it";
  frames(1);
  expectNear(holder.transform().localPosition, {1, 0, 0});
  frames(1);
  EXPECT_TRUE(completed);
  expectNear(holder.transform().localPosition, {2, 0, 0});
  EXPECT_EQ(Tweens::of(engine.world()).size(), 0u);
}

// The target is a world position, while the transform stores a local one: (12 - 10) / 2 = 1 and (4
// - 0) / 2 = 2. The scale tween works on the local scale, so the parent's factor 2 does not enter.
TEST_F(TweensTest, MoveReachesAWorldPositionUnderAMovedAndScaledParent) {
  GameObject& board = object("board");
  board.transform().localPosition = {10, 0, 0};
  board.transform().localScale = {2, 2, 1};
  GameObject& tile = object("tile", &board);
  Tweens::DOMove(tile.transform(), {12, 4, 0}, 0.1f);
  Tweens::DOScale(tile.transform(), {0.5f, 0.5f, 0.5f}, 0.1f);
  frames(2);
  expectNear(tile.transform().position(), {12, 4, 0});
  expectNear(tile.transform().localPosition, {1, 2, 0});
  expectNear(tile.transform().localScale, {0.5f, 0.5f, 0.5f});
}

TEST_F(TweensTest, KillByTargetStopsWithoutCompletingAndSparesOtherTargets) {
  GameObject& holder = object();
  GameObject& other = object("other");
  int completions = 0;
  auto count = [&] { ++completions; };
  Tweens::DOMove(holder.transform(), {1, 0, 0}, 1)->setEase(Tween::Ease::Linear)->onComplete(count);
  Tweens::DOScale(holder.transform(), {2, 2, 2}, 1)->onComplete(count);
  auto spared = Tweens::DOMove(other.transform(), {1, 0, 0}, 0.5f);
  // These tweens are played between frames, so all three frames count: 0.3 s of a linear 1 s move
  // leaves x at 0.3.
  frames(3);

  // The result is the number of tweens stopped, here the move and the scale. They stay where they
  // are, with no jump to the end and no callback.
  EXPECT_EQ(Tweens::Kill(holder.transform()), 2);
  frames(10);
  EXPECT_EQ(completions, 0);
  expectNear(holder.transform().position(), {0.3f, 0, 0});
  EXPECT_TRUE(spared->isComplete());

  auto finished = Tweens::DOMove(holder.transform(), {5, 0, 0}, 1);
  finished->onComplete(count);
  // With true, the tween first goes to its end value and runs its callback, even though no frame
  // has passed.
  EXPECT_EQ(Tweens::Kill(holder.transform(), true), 1);
  EXPECT_EQ(completions, 1);
  expectNear(holder.transform().position(), {5, 0, 0});
}

TEST_F(TweensTest, TweenOfADestroyedObjectEndsQuietly) {
  GameObject& tile = object("tile");
  bool completed = false;
  auto tween = Tweens::DOMove(tile.transform(), {1, 0, 0}, 0.3f);
  tween->onComplete([&] { completed = true; });
  auto counter = Tweens::DOFloat(engine.world(), 0, 100, 0.3f, [](float) {});
  // This tween belongs to the world and has no object as target, so the link is what ends it
  // together with the tile.
  counter->setLink(tile);
  frames(1);
  engine.world().Destroy(tile);
  frames(5);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween->isActive());
  EXPECT_FALSE(counter->isActive());
}

// A move and a shrink on one time line, then a callback: the recycle bin's throw.
TEST_F(TweensTest, SequenceRunsInsertedTweensSideBySideAndCompletesOnce) {
  GameObject& holder = object();
  std::vector<std::string> log;
  auto sequence = Tweens::DOSequence(engine.world());
  sequence->append(engine::TransformTween::Move(holder.transform(), {4, 0, 0}, 0.5f));
  // The shrink starts at time 0 beside the move and takes the length the sequence has so far, 0.5
  // s, so both end together and the total does not grow.
  sequence->insert(0, engine::TransformTween::Scale(holder.transform(), {0, 0, 0}, static_cast<float>(sequence->duration())));
  sequence->insertCallback(0.3f, [&] { log.push_back("at 0.3"); });
  sequence->onComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(static_cast<float>(sequence->duration()), 0.5f);

  // At 0.2 s both tweens are under way and the callback at 0.3 s is still to come; the third frame
  // reaches it.
  frames(2);
  EXPECT_GT(holder.transform().position().x, 0);
  EXPECT_LT(holder.transform().localScale.x, 1);
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.3"}));
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.3", "done"}));
  expectNear(holder.transform().position(), {4, 0, 0});
  expectNear(holder.transform().localScale, {0, 0, 0});
}

TEST_F(TweensTest, SequenceSpacingAndNestingKeepTheirTimes) {
  std::vector<std::string> log;
  // Created without a world, this sequence is not played on its own; the outer one carries it and
  // advances its time.
  auto inner = Sequence::Create();
  inner->appendInterval(0.2f)->appendCallback([&] { log.push_back("inner"); });
  auto outer = Tweens::DOSequence(engine.world());
  outer->appendCallback([&] { log.push_back("start"); })
      ->appendInterval(0.1f)
      ->append(inner)
      ->appendCallback([&] { log.push_back("end"); });
  EXPECT_FLOAT_EQ(static_cast<float>(outer->duration()), 0.3f);
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    sizes.push_back(log.size());
  }
  // "start" is due at 0 and runs in the first frame. The 0.1 s gap and the inner 0.2 s put "inner"
  // and "end" both at 0.3 s, so the third frame adds two entries in time line order, and the
  // fourth adds none.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 3, 3}));
  EXPECT_EQ(log, (std::vector<std::string>{"start", "inner", "end"}));
}

TEST_F(TweensTest, ATweenPlaysInOnePlaceOnly) {
  engine::Debug::Capture capture;
  GameObject& holder = object();
  auto move = Tweens::DOMove(holder.transform(), {1, 0, 0}, 0.2f);
  auto sequence = Tweens::DOSequence(engine.world());
  // The world already plays this move, so the sequence refuses it, logs that and keeps a duration
  // of 0. Playing it a second time is refused too, which leaves two entries: the move and the
  // empty sequence.
  sequence->append(move);
  EXPECT_EQ(sequence->duration(), 0);
  Tweens::Play(engine.world(), move);
  EXPECT_EQ(Tweens::of(engine.world()).size(), 2u);
  EXPECT_TRUE(capture.contains("plays elsewhere"));
  EXPECT_TRUE(capture.contains("plays only once"));

  frames(2);
  sequence = Tweens::DOSequence(engine.world());
  frames(2);
  // Once a sequence has been stepped its time line is fixed, and a late append is logged.
  sequence->append(Tween::Interval(1));
  EXPECT_TRUE(capture.contains("before the sequence starts"));
}

// The setter throws on its first step. That tween is dropped and its message logged, while the
// other one, stepped in the same frame, still completes, so the list ends up empty.
TEST_F(TweensTest, AFailingCallbackIsLoggedAndKillsOnlyItsTween) {
  engine::Debug::Capture capture;
  bool otherDone = false;
  Tweens::DOFloat(engine.world(), 0, 1, 0.1f, [](float) { throw std::runtime_error("label gone"); });
  Tweens::DOFloat(engine.world(), 0, 1, 0.1f, nullptr)->onComplete([&] { otherDone = true; });
  frames(2);
  EXPECT_TRUE(capture.contains("label gone"));
  EXPECT_TRUE(otherDone);
  EXPECT_EQ(Tweens::of(engine.world()).size(), 0u);
}

}  // namespace
