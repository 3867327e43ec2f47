// The current camera, the canvases in draw order and the hit test come from components the
// world keeps as they change state. These cases reshape random interfaces in every way the
// engine offers and compare each answer with a walk of the whole tree, the way the answers
// are defined.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHitTest.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::GameObject;
using engine::Graphic;
using engine::Vector2;
using engine::World;

// The answers found by walking the tree.
namespace searched {

Camera* mainCamera(const World& world, Camera* chosen) {
  if (chosen && chosen->isActiveAndEnabled()) return chosen;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

std::vector<Canvas*> rootCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  world.visit([&](GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->isActiveAndEnabled() && Canvas::of(object) == canvas) canvases.push_back(canvas);
    return true;
  });
  const auto drawKey = [](const Canvas* c) {
    return std::pair(c->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay, c->sortingOrder());
  };
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&](const Canvas* a, const Canvas* b) { return drawKey(a) < drawKey(b); });
  return canvases;
}

void hitInTree(const GameObject& object, Vector2 screen, Graphic*& top) {
  if (!object.activeSelf()) return;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->enabled() && graphic->raycastTarget() && graphic->screenRect().contains(screen)) {
      top = graphic;
    }
  }
  for (const auto& child : object.children()) hitInTree(*child, screen, top);
}

Graphic* raycast(const World& world, Vector2 screen) {
  Graphic* top = nullptr;
  for (const Canvas* canvas : rootCanvasesInDrawOrder(world)) hitInTree(canvas->gameObject(), screen, top);
  return top;
}

}  // namespace searched

// A random interface: canvases in both render modes with a few sorting orders, some nested,
// boxes with images and labels, cameras here and there, all reshaped at random.
class RandomInterface {
 public:
  explicit RandomInterface(unsigned seed) : random_(seed) {
    for (int i = 0; i < 4; ++i) addCanvas(nullptr);
    for (int i = 0; i < 3; ++i) addCamera(pick());
    for (int i = 0; i < 40; ++i) addBox(pick());
  }

  World& world() { return world_; }
  Camera* chosen() const { return chosen_.get(); }
  // Only the graphics' rectangles hold points worth trying; a few others are tried too.
  std::vector<Vector2> probes() {
    std::vector<Vector2> points;
    for (const auto& graphic : world_.FindObjectsOfType<Graphic>(true)) points.push_back(graphic->screenRect().center());
    for (int i = 0; i < 10; ++i) points.push_back({uniform(0, 540), uniform(0, 960)});
    return points;
  }

  // One change of any kind, described for the failure message.
  std::string change() {
    GameObject& object = *pick();
    switch (below(12)) {
      case 0:
        object.SetActive(!object.activeSelf());
        return "SetActive " + object.name();
      case 1:
      case 2: {
        const auto& components = object.components();
        if (components.empty()) return "nothing";
        engine::Component& component = *components[below(components.size())];
        component.setEnabled(!component.enabled());
        return "setEnabled on " + object.name();
      }
      case 3:
        if (auto* graphic = object.GetComponent<Graphic>()) graphic->setRaycastTarget(!graphic->raycastTarget());
        return "setRaycastTarget on " + object.name();
      case 4: {
        GameObject* parent = below(4) == 0 ? nullptr : pick();
        try {
          object.setParent(parent);
        } catch (const std::invalid_argument&) {
        }
        return "setParent " + object.name();
      }
      case 5: {
        const std::string name = object.name();  // the object may be gone by the end of the frame
        world_.Destroy(object);
        if (below(2) == 0) world_.DestroyPending();
        return "Destroy " + name;
      }
      case 6:
        addBox(&object);
        return "a box under " + object.name();
      case 7:
        if (below(3) == 0) addCamera(&object);
        else addCanvas(below(2) == 0 ? &object : nullptr);
        return "a camera or canvas under " + object.name();
      case 8:
        if (auto* canvas = object.GetComponent<Canvas>()) {
          canvas->setSortingOrder(static_cast<int>(below(3)));
          canvas->setRenderMode(below(4) == 0 ? Canvas::RenderMode::WorldSpace : Canvas::RenderMode::ScreenSpaceOverlay);
        }
        return "sorting or mode of " + object.name();
      case 9: {
        const auto cameras = world_.FindObjectsOfType<Camera>(true);
        chosen_ = below(4) == 0 || cameras.empty() ? nullptr : cameras[below(cameras.size())];
        Camera::setMain(world_, chosen_.get());
        return "setMain";
      }
      case 10:
        if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->setAnchoredPosition({uniform(0, 400), uniform(0, 800)});
        return "move " + object.name();
      default:
        world_.DestroyPending();
        return "end of frame";
    }
  }

 private:
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  float uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random_); }

  GameObject* pick() {
    std::vector<GameObject*> all;
    world_.visit([&](GameObject& o) {
      all.push_back(&o);
      return true;
    }, true);
    if (all.empty()) return &make(nullptr);  // everything was destroyed
    return all[below(all.size())];
  }

  GameObject& make(GameObject* parent) { return world_.CreateObject("o" + std::to_string(made_++), parent); }

  void addCanvas(GameObject* parent) {
    auto& canvas = make(parent).AddComponent<Canvas>();
    canvas.setSortingOrder(static_cast<int>(below(3)));
    if (below(4) == 0) canvas.setRenderMode(Canvas::RenderMode::WorldSpace);
  }

  void addCamera(GameObject* parent) {
    GameObject& object = make(parent);
    object.transform().localPosition = {uniform(-2, 2), uniform(-2, 2), -10};
    object.AddComponent<Camera>();
  }

  void addBox(GameObject* parent) {
    GameObject& object = make(parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition({uniform(0, 400), uniform(0, 800)});
    rect.setSizeDelta({uniform(20, 300), uniform(20, 300)});
    object.transform().localScale = {uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1};
    switch (below(4)) {
      case 0: object.AddComponent<engine::Text>("label").setRaycastTarget(below(2) == 0); break;
      case 1: break;  // a holder
      default:
        object.AddComponent<engine::Image>();
        if (below(5) == 0) object.AddComponent<engine::Image>();  // two on one object
    }
    if (below(8) == 0) object.SetActive(false);
  }

  World world_;
  std::mt19937 random_;
  engine::ComponentRef<Camera> chosen_;
  int made_ = 0;
};

std::string nameOf(const engine::Component* component) { return component ? component->gameObject().name() : "none"; }

TEST(KeptLookupsTest, AnswersMatchAWalkOfTheTreeThroughEveryChange) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    RandomInterface ui(seed);
    World& world = ui.world();
    for (int step = 0; step < 300; ++step) {
      const std::string change = ui.change();
      SCOPED_TRACE("seed " + std::to_string(seed) + ", change " + std::to_string(step) + ": " + change);
      ASSERT_EQ(Camera::main(world), searched::mainCamera(world, ui.chosen()))
          << nameOf(Camera::main(world)) << " instead of " << nameOf(searched::mainCamera(world, ui.chosen()));
      ASSERT_EQ(Canvas::rootCanvasesInDrawOrder(world), searched::rootCanvasesInDrawOrder(world));
      for (Vector2 point : ui.probes()) {
        ASSERT_EQ(engine::UiHitTest::Raycast(world, point), searched::raycast(world, point))
            << "at " << point.x << ", " << point.y << ": " << nameOf(engine::UiHitTest::Raycast(world, point))
            << " instead of " << nameOf(searched::raycast(world, point));
      }
    }
  }
}

}  // namespace
