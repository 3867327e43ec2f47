// Engine frames. BM_EngineFrame: a busy scene of 200 objects with a per-frame component, 50
// running tweens and 30 animators playing a looping clip (target: under 100 microseconds).
// BM_EngineFrameMostlyStill: 2,000 objects of which only 50 have per-frame work; the frame's
// cost should follow the 50 (BM_EngineFrameMostlyStill/50 against /500 shows it).
// BM_InterfaceAnimator steps one animator with a base layer and nine popup layers, one popup
// opening and closing all the time. The figure to watch is the median of the repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kRoots = 40;
constexpr int kChildrenPerRoot = 4;  // 40 roots + 160 children = 200 objects
constexpr int kTweens = 50;
constexpr int kAnimators = 30;
constexpr float kStep = 1.0f / 60;

class Spinner : public engine::Component {
 public:
  void Update() override { transform().localRotationZ += 0.5f; }
};

// A component with no per-frame work, like most of a scene's labels, images and holders.
class Marker : public engine::Component {
 public:
  void Awake() override { transform().localScale = {1, 1, 1}; }
};

std::shared_ptr<const engine::AnimatorController> pulseController() {
  auto clip = std::make_shared<engine::AnimationClip>("Pulse", true);
  clip->scale("", {{0.0f, {1, 1, 1}}, {0.5f, {1.2f, 1.2f, 1}}, {1.0f, {1, 1, 1}}});
  clip->rotation("", {{0.0f, 0}, {1.0f, 360}});
  return engine::AnimatorController::Builder("Pulse").addState("Idle", clip).build();
}

void buildScene(engine::Engine& engine) {
  engine::World& world = engine.world();
  const auto controller = pulseController();
  int tweens = 0;
  int animators = 0;
  for (int r = 0; r < kRoots; ++r) {
    engine::GameObject& root = world.CreateObject("root" + std::to_string(r));
    root.AddComponent<Spinner>();
    for (int c = 0; c < kChildrenPerRoot; ++c) {
      engine::GameObject& child = world.CreateObject("child" + std::to_string(c), &root);
      child.AddComponent<Spinner>();
      if (tweens < kTweens) {
        engine::Tweens::DOLocalMove(child.transform(), {5, 5, 0}, 1e6f)->setEase(engine::Tween::Ease::Linear);
        ++tweens;
      } else if (animators < kAnimators) {
        child.AddComponent<engine::Animator>(controller);
        ++animators;
      }
    }
  }
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Engine engine;
  buildScene(engine);
  engine.step(kStep);  // Starts and the animators' first step
  for (auto _ : state) {
    engine.step(kStep);
  }
  state.counters["tweens"] = static_cast<double>(engine::Tweens::of(engine.world()).size());
  state.counters["animators"] = static_cast<double>(engine.world().FindObjectsOfType<engine::Animator>().size());
  state.counters["components"] = static_cast<double>(engine.world().activeComponents().size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

constexpr int kStillObjects = 2000;
constexpr int kStillChildrenPerRoot = 9;  // 200 roots with 9 children each

void buildMostlyStillScene(engine::Engine& engine, int updating) {
  engine::World& world = engine.world();
  int made = 0;
  const auto add = [&](engine::GameObject* parent) -> engine::GameObject& {
    engine::GameObject& object = world.CreateObject("object" + std::to_string(made), parent);
    // Spread the per-frame components over the tree.
    if (made % (kStillObjects / updating) == 0) {
      object.AddComponent<Spinner>();
    } else {
      object.AddComponent<Marker>();
    }
    ++made;
    return object;
  };
  while (made < kStillObjects) {
    engine::GameObject& root = add(nullptr);
    for (int c = 0; c < kStillChildrenPerRoot && made < kStillObjects; ++c) add(&root);
  }
}

void BM_EngineFrameMostlyStill(benchmark::State& state) {
  engine::Engine engine;
  buildMostlyStillScene(engine, static_cast<int>(state.range(0)));
  engine.step(kStep);  // Starts
  for (auto _ : state) {
    engine.step(kStep);
  }
  state.counters["objects"] = kStillObjects;
  state.counters["updating"] = static_cast<double>(engine.world().FindObjectsOfType<Spinner>().size());
}
BENCHMARK(BM_EngineFrameMostlyStill)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

constexpr const char* kPopups[] = {"pausePopUp", "settingsPopUp", "languagePopUp", "adsPopUp", "shopPopUp",
                                   "levelPopUp", "losePopUp", "coinsPopUp", "notificationPopUp"};

std::shared_ptr<const engine::AnimatorController> interfaceController() {
  engine::AnimatorController::Builder builder("Interface");
  builder.addState("Idle");
  for (const char* popup : kPopups) {
    auto show = std::make_shared<engine::AnimationClip>(std::string(popup) + "Show");
    show->scale(popup, {{0.0f, {0, 0, 1}}, {0.25f, {1, 1, 1}}}).active(popup, {{0.0f, true}});
    auto hide = std::make_shared<engine::AnimationClip>(std::string(popup) + "Hide");
    hide->scale(popup, {{0.0f, {1, 1, 1}}, {0.25f, {0, 0, 1}}}).active(popup, {{0.0f, true}, {0.25f, false}});
    builder.addPopupLayer(popup, show, hide);
  }
  return builder.build();
}

void BM_InterfaceAnimator(benchmark::State& state) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& ui = world.CreateObject("Interface");
  for (const char* popup : kPopups) world.CreateObject(popup, &ui);
  auto& animator = ui.AddComponent<engine::Animator>(interfaceController());
  animator.SetBool("settingsPopUp", true);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) animator.SetBool("languagePopUp", frame % 60 == 0);
    animator.step(kStep);
  }
}
BENCHMARK(BM_InterfaceAnimator)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
