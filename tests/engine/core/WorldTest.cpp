#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

// Points to the log of the running test. It is set only between SetUp and TearDown, and a hook
// that ran outside that span would dereference null; the worlds are local to the test bodies, so
// they are gone before TearDown.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_log->push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log->push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log->push_back(tag_ + ".Start"); }
  void OnDisable() override { g_log->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log->push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(WorldTest, BatchRunsEveryAwakeBeforeAnyStart) {
  World world;
  {
    // Holds back Awake and OnEnable until the closing brace, which is why the log is still empty
    // inside the block. They then run object by object in creation order, and the starts wait for
    // RunPendingStarts.
    World::Batch batch(world);
    world.CreateObject("a").AddComponent<Recorder>("a");
    GameObject& b = world.CreateObject("b");
    b.AddComponent<Recorder>("b");
    world.CreateObject("c", &b).AddComponent<Recorder>("c");
    EXPECT_TRUE(log.empty());
  }
  world.RunPendingStarts();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                            "c.OnEnable", "a.Start", "b.Start", "c.Start"}));
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrame) {
  World world;
  // GameObject::Find takes no world, so it needs a current one, which the scope provides.
  World::Scope scope(world);
  GameObject& doomed = world.CreateObject("doomed");
  doomed.AddComponent<Recorder>("d");
  world.Destroy(doomed);
  // Destroy only marks the object; it can still be found until DestroyPending runs.
  EXPECT_EQ(GameObject::Find("doomed"), &doomed);
  world.CreateObject("later");
  world.DestroyPending();
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_NE(GameObject::Find("later"), nullptr);
  EXPECT_EQ(log.back(), "d.OnDestroy");
}

TEST_F(WorldTest, UnloadKeepsPersistentRoots) {
  World world;
  GameObject& kept = world.CreateObject("kept");
  world.CreateObject("child", &kept);
  world.CreateObject("scene");
  world.DontDestroyOnLoad(kept);
  world.UnloadScene();
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_NE(kept.findChildPath("child"), nullptr);
}

TEST_F(WorldTest, FindSkipsInactiveObjectsAndFollowsPaths) {
  World world;
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& panel = world.CreateObject("Panel", &canvas);
  world.CreateObject("Button", &panel);
  EXPECT_EQ(canvas.transform().Find("Panel/Button")->gameObject().name(), "Button");
  EXPECT_EQ(canvas.transform().Find("Panel/Missing"), nullptr);
  panel.SetActive(false);
  // Button itself was not switched off, but its parent was, and that is enough to hide it from a
  // search by name. A lookup by path still reaches it.
  EXPECT_EQ(world.Find("Button"), nullptr);
  EXPECT_FALSE(canvas.findChildPath("Panel/Button")->activeInHierarchy());
}

// Hidden labels must still be reachable, e.g. to switch their language before they show.
TEST_F(WorldTest, FindObjectsOfTypeReachesInactiveObjectsOnlyWhenAsked) {
  World world;
  GameObject& shown = world.CreateObject("shown");
  auto& visible = shown.AddComponent<Recorder>("visible");
  GameObject& hiddenParent = world.CreateObject("hiddenParent");
  auto& underHidden = world.CreateObject("child", &hiddenParent).AddComponent<Recorder>("underHidden");
  hiddenParent.SetActive(false);
  GameObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  // Added to an object that is already inactive, so this component has not woken, yet the search
  // that includes inactive objects must return it.
  auto& inactive = hidden.AddComponent<Recorder>("inactive");

  EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&visible}));
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&visible, &underHidden, &inactive}));
  shown.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), &visible);
}

TEST_F(WorldTest, InactiveObjectWakesWhenActivated) {
  World world;
  GameObject& o = world.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>("o");
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  o.SetActive(false);
  // No Start appears because RunPendingStarts is not called.
  EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.OnDisable"}));
}

// Fails in its enable and disable hooks, as a component that reaches for a missing object would.
class Fragile : public Component {
 public:
  void OnEnable() override { throw std::runtime_error("no Managers"); }
  void OnDisable() override { throw 7; }
};

TEST_F(WorldTest, EnableAndDisableHooksThatThrowAreLoggedWhateverTurnsThemOn) {
  World world;
  GameObject& o = world.CreateObject("fragile");
  engine::Debug::Capture capture;
  Fragile& fragile = o.AddComponent<Fragile>();
  EXPECT_TRUE(capture.contains("OnEnable of (anonymous namespace)::Fragile on 'fragile' failed: no Managers"));
  EXPECT_NO_THROW(fragile.setEnabled(false));
  EXPECT_NO_THROW(fragile.setEnabled(true));
  EXPECT_NO_THROW(o.SetActive(false));
  EXPECT_FALSE(fragile.isActiveAndEnabled());
  // One line for each hook that threw: OnEnable on adding, OnDisable and OnEnable from the two
  // setEnabled calls, and OnDisable from SetActive. The int thrown by OnDisable carries no
  // message, hence "unknown error".
  EXPECT_EQ(capture.lines().size(), 4u);
  EXPECT_TRUE(capture.contains("OnDisable of (anonymous namespace)::Fragile on 'fragile' failed: unknown error"));
}

// The order the frame's kept look-ups sort by must be the order a walk of the tree meets the
// objects, after the tree was reshaped too.
TEST_F(WorldTest, TreeOrderIsTheOrderOfAWalk) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  GameObject& a1 = world.CreateObject("a1", &a);
  GameObject& a2 = world.CreateObject("a2", &a);
  GameObject& a11 = world.CreateObject("a11", &a1);
  GameObject& b1 = world.CreateObject("b1", &b);
  world.CreateObject("b11", &b1);
  world.CreateObject("c");
  b.SetActive(false);
  a1.setParent(&b);      // to the end of b's children
  a2.setParent(nullptr);  // to the end of the roots
  world.CreateObject("a3", &a);
  a11.setParent(&a);

  std::vector<const GameObject*> walk;
  world.visit([&](GameObject& o) {
    walk.push_back(&o);
    return true;
  }, true);
  ASSERT_EQ(walk.size(), 9u);
  for (std::size_t i = 0; i < walk.size(); ++i) {
    for (std::size_t j = 0; j < walk.size(); ++j) {
      EXPECT_EQ(world.isBeforeInTree(*walk[i], *walk[j]), i < j) << walk[i]->name() << " / " << walk[j]->name();
    }
  }
}

TEST_F(WorldTest, WorldPositionFollowsParents) {
  World world;
  GameObject& parent = world.CreateObject("parent");
  parent.transform().localPosition = {1, 2, 0};
  parent.transform().localScale = {2, 2, 1};
  parent.transform().localRotationZ = 90;
  GameObject& child = world.CreateObject("child", &parent);
  child.transform().localPosition = {1, 0, 0};
  // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (1, 2) to (1, 4).
  auto p = child.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  // Setting a world position has to undo the parent's scale and rotation, so reading it back
  // checks the inverse.
  child.transform().setPosition({0, 0, 0});
  auto back = child.transform().position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

}  // namespace
