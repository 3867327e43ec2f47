/*
 * Checks which object a singleton type hands out within an engine world, and for how long.
 * Instance prefers an object already in the scene and otherwise creates a persistent one; once an
 * object of the type is destroyed, it returns null until another world is bound.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "foundation/Singleton.h"

namespace {

class Jukebox : public Quillmoor::Common::Singleton<Jukebox> {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.Jukebox";
  // Runs while the outer Instance call is still creating the object, so the nested call must
  // return this same object, not null or a second one.
  void Awake() override { seenInAwake = Instance(); }
  Jukebox* seenInAwake = nullptr;
};

TEST(SingletonTest, CreatesAPersistentNamedObjectOnFirstUse) {
  engine::World world;
  engine::World::Scope scope(world);
  Jukebox* first = Jukebox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "(singleton) Quillmoor.Ripened.Jukebox");
  EXPECT_TRUE(world.isPersistent(first->gameObject()));
  EXPECT_EQ(first->seenInAwake, first);
  EXPECT_EQ(Jukebox::Instance(), first);
  world.UnloadScene();
  EXPECT_EQ(Jukebox::Instance(), first);
}

TEST(SingletonTest, UsesTheFirstSceneObjectAndCreatesNothing) {
  engine::World world;
  engine::World::Scope scope(world);
  auto& one = world.CreateObject("one").AddComponent<Jukebox>();
  world.CreateObject("two").AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), &one);
  // Still the two roots made above, so no third object was created.
  EXPECT_EQ(world.roots().size(), 2u);
  EXPECT_FALSE(world.isPersistent(one.gameObject()));
}

TEST(SingletonTest, NoInstanceForTheRestOfTheRunOnceAnyObjectOfTheTypeIsDestroyed) {
  engine::World world;
  engine::World::Scope scope(world);
  world.CreateObject("one").AddComponent<Jukebox>();
  auto& second = world.CreateObject("two").AddComponent<Jukebox>();
  ASSERT_NE(Jukebox::Instance(), nullptr);
  // Destroys the object that is not the instance in use; that alone is enough to end access.
  world.Destroy(second.gameObject());
  world.DestroyPending();
  EXPECT_EQ(Jukebox::Instance(), nullptr);
  EXPECT_TRUE(Jukebox::applicationIsQuitting());

  // Bound while the first world still exists, so the quitting state must not carry over from it.
  engine::World nextRun;
  engine::World::Scope nextScope(nextRun);
  EXPECT_NE(Jukebox::Instance(), nullptr);
}

}  // namespace
