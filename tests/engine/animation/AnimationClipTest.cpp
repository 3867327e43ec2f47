#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/log/Debug.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/World.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Component;
using engine::GameObject;
using engine::HandlerTable;
using engine::World;
using Property = AnimationClip::Property;

// Keys may be given in any order and are sampled by time. At 0.75, halfway from 10 to -4, x is 3;
// before the first key and after the last, the nearest key's value holds.
TEST(AnimationCurveTest, SamplesKeysExactlyInterpolatesBetweenAndHoldsOutside) {
  AnimationClip clip("c");
  // Two keys share the time 1.5: the curve runs towards 2, so 1.25 gives -1, but at 1.5 itself the
  // later one wins with 7.
  clip.curve("", Property::PositionX, {{1, -4}, {0, 0}, {0.5f, 10}, {1.5f, 2}, {1.5f, 7}});
  clip.active("", {{0, false}, {0.5f, true}});
  const AnimationClip::Curve& x = clip.curves()[0];
  // The active flag samples as 0 or 1 and steps instead of blending: at 0.49 it is still 0.
  const AnimationClip::Curve& on = clip.curves()[1];
  struct Case {
    float time;
    float x;
    float on;
  };
  const Case cases[] = {
      {-1, 0, 0},  {0, 0, 0},   {0.25f, 5, 0}, {0.49f, 9.8f, 0}, {0.5f, 10, 1},
      {0.75f, 3, 1}, {1, -4, 1}, {1.25f, -1, 1}, {1.5f, 7, 1},   {9, 7, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(x.sample(c.time), c.x) << "x at " << c.time;
    EXPECT_EQ(on.sample(c.time), c.on) << "active at " << c.time;
  }
  // Without setLength the clip is as long as its latest key.
  EXPECT_FLOAT_EQ(clip.length(), 1.5f);
}

TEST(AnimationClipTest, PlayingTimeWrapsWhenLoopingAndClampsOtherwise) {
  AnimationClip once("once");
  once.setLength(2);
  AnimationClip looping("loop", true);
  looping.setLength(2);
  EXPECT_FLOAT_EQ(once.clipTime(3), 2);
  EXPECT_FLOAT_EQ(looping.clipTime(3), 1);
  // The exact end of a loop already counts as the start of the next pass: 4 is two full lengths of
  // 2, which leaves 0.
  EXPECT_FLOAT_EQ(looping.clipTime(4), 0);
}

TEST(AnimationClipTest, EndPoseHoldsTheLastKeyOfEveryCurve) {
  AnimationClip hide("hide", true);
  // The scale's keys are listed backwards on purpose to show that "last" means latest in time: the
  // end pose takes the 0 at 0.5, not the 1 written after it.
  hide.curve("panel", Property::ScaleX, {{0.5f, 0}, {0, 1}}).active("panel", {{0, true}, {0.5f, false}});
  hide.event(0.5f, "closed").setLength(2);
  const auto pose = hide.endPose();
  ASSERT_EQ(pose->curves().size(), 2u);
  EXPECT_EQ(pose->curves()[0].path, "panel");
  EXPECT_FLOAT_EQ(pose->curves()[0].sample(0), 0);
  EXPECT_FLOAT_EQ(pose->curves()[1].sample(0), 0) << "the active flag ends off";
  // The pose is a single moment: no length, no loop and no events, so holding it cannot send
  // "closed" again.
  EXPECT_FLOAT_EQ(pose->length(), 0);
  EXPECT_FALSE(pose->loop());
  EXPECT_TRUE(pose->events().empty());
}

class Counter : public Component, public engine::NamedOperations {
 public:
  std::vector<std::string> calls;
  void tick(std::string tag) { calls.push_back(tag); }
  // The table is built on the first call and shared by all Counters; it holds the method, while
  // the object it is called on is supplied at dispatch.
  const HandlerTable& handlers() const override {
    static const HandlerTable table = HandlerTable::For<Counter>().on("tick", &Counter::tick);
    return table;
  }
};

TEST(AnimationClipTest, EventsFireOncePerPassIncludingEveryLoop) {
  World world;
  GameObject& object = world.CreateObject("o");
  Counter& counter = object.AddComponent<Counter>();
  AnimationClip clip("loop", true);
  clip.event(0, "tick", {std::string("start")}).event(1, "tick", {std::string("end")}).setLength(1);
  // True includes an event exactly at the window's start, needed for the one at time 0. The
  // windows that follow pass false, as their start was the end of the window before.
  clip.fireEvents(0, 0.5f, true, object);
  clip.fireEvents(0.5f, 1, false, object);
  clip.fireEvents(1, 3.25f, false, object);
  // Up to 3.25 the clip starts at 0, 1, 2 and 3 and ends at 1, 2 and 3, which makes seven calls.
  // Where both fall on one time, the end comes before the next start.
  EXPECT_EQ(counter.calls,
            (std::vector<std::string>{"start", "end", "start", "end", "start", "end", "start"}));
}

TEST(AnimationClipTest, EventsGoToTheNearestAncestorOfferingThemWhenTheObjectDoesNot) {
  World world;
  GameObject& tile = world.CreateObject("tile");
  GameObject& holder = world.CreateObject("holder", &tile);
  GameObject& icon = world.CreateObject("icon", &holder);
  Counter& onTile = tile.AddComponent<Counter>();
  AnimationClip clip("explode");
  clip.event(0, "tick", {std::string("bomb")});
  // Neither the icon nor the holder has a receiver, so the search climbs two levels to the tile.
  clip.fireEvents(0, 0.1f, true, icon);
  EXPECT_EQ(onTile.calls, std::vector<std::string>{"bomb"});

  Counter& onIcon = icon.AddComponent<Counter>();
  clip.fireEvents(0, 0.1f, true, icon);
  EXPECT_EQ(onIcon.calls, std::vector<std::string>{"bomb"}) << "the object's own receiver comes first";
  EXPECT_EQ(onTile.calls.size(), 1u) << "and then the ancestors are not asked";
}

TEST(AnimationClipTest, AnEventNobodyOffersIsLoggedAndTheOthersStillFire) {
  World world;
  GameObject& tile = world.CreateObject("tile");
  GameObject& icon = world.CreateObject("icon", &tile);
  Counter& counter = tile.AddComponent<Counter>();
  AnimationClip clip("explode");
  clip.event(0, "missing").event(0.05f, "tick", {std::string("after")});
  engine::Debug::Capture capture;
  // Both events lie in this one window, so the failure of the first must not end the loop over the
  // rest.
  clip.fireEvents(0, 0.1f, true, icon);
  EXPECT_TRUE(capture.contains("AnimationEvent 'missing' of clip 'explode' on 'icon' failed"));
  EXPECT_EQ(counter.calls, std::vector<std::string>{"after"});
}

class AnimationPlayerTest : public ::testing::Test {
 protected:
  // Each clip turns the holder by a quarter in half a second, for example from 0 to 90. The clip
  // for 0 runs from 270 to 360 rather than to 0, since interpolating down to 0 would turn it three
  // quarters backwards.
  AnimationPlayerTest() {
    for (int angle : {0, 90, 180, 270}) {
      auto clip = std::make_shared<AnimationClip>("rotateNextPiece" + std::to_string(angle));
      clip->rotation("", {{0, static_cast<float>(angle == 0 ? 270 : angle - 90)}, {0.5f, angle == 0 ? 360.0f : static_cast<float>(angle)}});
      animation.AddClip(clip);
    }
  }
  // A step of 0.125 is exact in binary, so four frames add up to exactly the 0.5 s of a rotation
  // clip.
  void frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) engine::stepAnimation(world, dt);
  }

  // The order matters: holder is created in world, and animation is added to holder, by
  // initializers that run in the order of declaration.
  World world;
  GameObject& holder = world.CreateObject("NextPiece");
  Animation& animation = holder.AddComponent<Animation>();
};

TEST_F(AnimationPlayerTest, PlayRunsTheNamedClipAndHoldsItsLastPose) {
  ASSERT_TRUE(animation.Play("rotateNextPiece90"));
  EXPECT_TRUE(animation.IsPlaying("rotateNextPiece90"));
  frames(2);
  // Two frames are 0.25 s, half of the turn from 0 to 90.
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 45);
  frames(2);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 90);
  EXPECT_FALSE(animation.isPlaying());
  frames(3);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 90);
}

TEST_F(AnimationPlayerTest, PlayingAnotherClipStopsTheFirst) {
  animation.Play("rotateNextPiece90");
  frames(1);
  animation.Play("rotateNextPiece0");
  EXPECT_FALSE(animation.IsPlaying("rotateNextPiece90"));
  // The second clip starts from its own beginning, so it needs all four frames whatever the first
  // had played. The angle stays at 360 and is not brought back to 0.
  frames(4);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 360);
  EXPECT_EQ(animation.playingClip(), "");
}

TEST_F(AnimationPlayerTest, PlayFromATimeGoesOnFromThereAndSkipsTheEventsBefore) {
  auto clip = std::make_shared<AnimationClip>("turnWithEvents");
  clip->rotation("", {{0, 0}, {0.5f, 90}}).event(0.1f, "tick", {std::string("early")}).event(0.4f, "tick", {std::string("late")});
  animation.AddClip(clip);
  Counter& counter = holder.AddComponent<Counter>();
  ASSERT_TRUE(animation.Play("turnWithEvents", 0.25f));
  frames(1);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 67.5f);
  frames(1);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 90);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(counter.calls, std::vector<std::string>{"late"});
}

TEST_F(AnimationPlayerTest, UnknownClipIsRefusedWithAWarning) {
  engine::Debug::Capture capture;
  EXPECT_FALSE(animation.Play("rotateNextPiece45"));
  EXPECT_TRUE(capture.contains("no clip named 'rotateNextPiece45'"));
  frames(2);
  EXPECT_FLOAT_EQ(holder.transform().localRotationZ, 0);
}

TEST_F(AnimationPlayerTest, EachPlayFindsTheChildrenOfItsPathsAgain) {
  auto clip = std::make_shared<AnimationClip>("slide");
  clip->position("Piece", {{0, engine::Vector3{0, 0, 0}}, {0.25f, engine::Vector3{1, 0, 0}}});
  animation.AddClip(clip);
  GameObject& first = world.CreateObject("Piece", &holder);
  animation.Play("slide");
  frames(2);
  EXPECT_FLOAT_EQ(first.transform().localPosition.x, 1);
  world.Destroy(first);
  // The removal is carried out before the new child is made, so that "Piece" names just one object
  // when the clip is played again.
  world.DestroyPending();
  GameObject& second = world.CreateObject("Piece", &holder);
  animation.Play("slide");
  frames(2);
  EXPECT_FLOAT_EQ(second.transform().localPosition.x, 1) << "the child made after the first play is animated";
}

TEST_F(AnimationPlayerTest, ClipEventsReachTheObjectsOperations) {
  Counter& counter = holder.AddComponent<Counter>();
  auto clip = std::make_shared<AnimationClip>("ping");
  // The event falls exactly on the boundary between the second and third frame and must still fire
  // once per play, not in both.
  clip->event(0.25f, "tick", {std::string("ping")}).setLength(0.5f);
  animation.AddClip(clip);
  animation.Play("ping");
  frames(4);
  animation.Play("ping");
  frames(4);
  EXPECT_EQ(counter.calls, (std::vector<std::string>{"ping", "ping"}));
}

}  // namespace

namespace {

// A clip stands still from a given time when neither its values nor its events can bring anything
// new. Played once, that means past its last key with no event ahead; in a loop the time does not
// matter, and a changing value or an event is enough to keep it going.
TEST(AnimationClipTest, StandsStillOnceNothingCanChange) {
  const auto clipWith = [](bool loop, std::vector<engine::AnimationClip::Keyframe> keys, bool withEvent) {
    auto clip = std::make_shared<AnimationClip>("c", loop);
    clip->curve("", Property::ScaleX, std::move(keys));
    if (withEvent) clip->event(0.5f, "note");
    return clip;
  };
  struct Case {
    const char* name;
    std::shared_ptr<AnimationClip> clip;
    float time;
    bool still;
  };
  // In "event still ahead" the curve has a single key and cannot change, yet the event at 0.5 is
  // still to come at 0.25. At 7.5 the looping clips are far beyond their first pass, and only the
  // one with equal keys and no event is still.
  const Case cases[] = {
      {"playing on", clipWith(false, {{0, 1}, {1, 2}}, false), 0.5f, false},
      {"at its end", clipWith(false, {{0, 1}, {1, 2}}, false), 1, true},
      {"event still ahead", clipWith(false, {{0, 1}}, true), 0.25f, false},
      {"looping one value", clipWith(true, {{0, 1}, {1, 1}}, false), 7.5f, true},
      {"looping values that change", clipWith(true, {{0, 1}, {1, 2}}, false), 7.5f, false},
      {"looping with an event", clipWith(true, {{0, 1}}, true), 7.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.clip->isStillFrom(c.time), c.still) << c.name;
}

}  // namespace
