/*
 * Assembles a complete scene in code: a camera, a grid of static shapes, a tweened dot, an
 * animated hexagon with sound, and a canvas of controls. Each helper creates its objects in the
 * world and adds their components, and the moving and animated objects are returned so that the
 * interface can be wired to them. Clicks and toggles travel as named actions to handlers on those
 * two objects, while the controller gets a direct pointer to the label it writes. The objects that
 * receive actions must therefore exist before the interface is built.
 */
#include "content/DemoScene.h"

#include <array>
#include <cmath>
#include <numbers>
#include <memory>
#include <string>

#include "content/DemoController.h"
#include "content/DemoMover.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/core/NamedAction.h"
#include "engine/render/Picture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/core/World.h"

namespace ripen::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeRenderer;
using engine::Vector2;
using engine::World;

constexpr Color kBackground = Color::rgb(28, 30, 46);
constexpr Color kIdle = Color::rgb(90, 160, 220);
constexpr Color kLit = Color::rgb(255, 210, 80);
constexpr Color kButton = Color::rgb(70, 130, 90);
constexpr Color kPanel = Color::rgb(60, 62, 84);
constexpr float kPulseSeconds = 0.5f;

struct TileSpec {
  const char* name;
  ShapeRenderer::Kind kind;
  Color color;
  engine::Vector3 position;
};

// Two rows centred on x = 0 with 1.4 units between neighbours: four tiles from -2.1 to 2.1 at y =
// 2.8, and three from -1.4 to 1.4 at y = 1.4.
constexpr std::array<TileSpec, 7> kTiles{{
    {"Dot", ShapeRenderer::Kind::Dot, Color::rgb(240, 240, 240), {-2.1f, 2.8f, 0}},
    {"Line", ShapeRenderer::Kind::Line, Color::rgb(250, 200, 60), {-0.7f, 2.8f, 0}},
    {"Triangle", ShapeRenderer::Kind::Triangle, Color::rgb(240, 120, 60), {0.7f, 2.8f, 0}},
    {"Rectangle", ShapeRenderer::Kind::Rectangle, Color::rgb(220, 60, 80), {2.1f, 2.8f, 0}},
    {"Pentagon", ShapeRenderer::Kind::Pentagon, Color::rgb(170, 80, 200), {-1.4f, 1.4f, 0}},
    {"Hexagon", ShapeRenderer::Kind::Hexagon, Color::rgb(70, 120, 230), {0, 1.4f, 0}},
    {"E", ShapeRenderer::Kind::LetterE, Color::rgb(60, 200, 170), {1.4f, 1.4f, 0}},
}};

void addCamera(World& world) {
  GameObject& object = world.CreateObject("Main Camera");
  object.transform().localPosition = {0, 0, -10};
  auto& camera = object.AddComponent<engine::Camera>();
  camera.setOrthographicSize(5);
  camera.setBackgroundColor(kBackground);
}

void addTiles(World& world) {
  GameObject& tiles = world.CreateObject("Tiles");
  for (const TileSpec& spec : kTiles) {
    GameObject& tile = world.CreateObject(spec.name, &tiles);
    tile.transform().localPosition = spec.position;
    // The rectangle gets a smaller edge than the other shapes, 0.8 instead of 1.
    const float edge = spec.kind == ShapeRenderer::Kind::Rectangle ? 0.8f : 1.0f;
    tile.AddComponent<ShapeRenderer>(spec.kind, spec.color, Vector2{edge, edge});
  }
}

GameObject& addMover(World& world) {
  GameObject& mover = world.CreateObject("Mover");
  // Starts at the point where a round ends, so the first round covers the same path as the later
  // ones.
  mover.transform().localPosition = {-DemoMover::kReach, 0, 0};
  mover.AddComponent<ShapeRenderer>(ShapeRenderer::Kind::Dot, Color::rgb(250, 120, 160), Vector2{0.6f, 0.6f});
  mover.AddComponent<DemoMover>();
  return mover;
}

// Idle and Lit each hold one colour, and the lit flag blends between them over 0.2 seconds. The
// pulse trigger can interrupt any state. When the pulse has played out, the flag decides which of
// the two it returns to.
std::shared_ptr<const engine::AnimatorController> pulseController() {
  auto idle = std::make_shared<engine::AnimationClip>("Idle", true);
  // With one key at time 0 the clip holds a constant colour, so its length of 1 is set explicitly.
  idle->color("", {{0, kIdle}}).setLength(1);
  auto lit = std::make_shared<engine::AnimationClip>("Lit", true);
  lit->color("", {{0, kLit}}).setLength(1);
  auto pulse = std::make_shared<engine::AnimationClip>("Pulse");
  // The scale goes from 1 up to 1.4 at 0.25 seconds and back to 1 at 0.5, while the colour fades
  // from white to the idle colour. The event sits on the last key, so its name must match a
  // handler on the animated object.
  pulse->scale("", {{0, {1, 1, 1}}, {kPulseSeconds / 2, {1.4f, 1.4f, 1}}, {kPulseSeconds, {1, 1, 1}}})
      .color("", {{0, Color::white()}, {kPulseSeconds, kIdle}})
      .event(kPulseSeconds, "onPulseEnd");
  // Both ways out of Pulse wait for exit time 1. The one to Idle has no condition, so with lit set
  // both of them qualify; keep the conditional one listed first.
  return engine::AnimatorController::Builder("DemoPulse")
      .addTrigger("pulse")
      .addBool("lit")
      .addState("Idle", idle)
      .addState("Lit", lit)
      .addState("Pulse", pulse)
      .addTransition("Idle", "Lit").when("lit").duration(0.2f)
      .addTransition("Lit", "Idle").whenNot("lit").duration(0.2f)
      .addAnyStateTransition("Pulse").when("pulse")
      .addTransition("Pulse", "Lit").exitTime(1).when("lit")
      .addTransition("Pulse", "Idle").exitTime(1)
      .build();
}

// A short falling blip: a sine from 880 Hz down to 440 Hz that fades out.
std::shared_ptr<const engine::AudioClip> blipClip() {
  constexpr int kRate = 22050;
  constexpr float kSeconds = 0.15f;
  // 22050 * 0.15 is 3307.5, which the cast cuts to 3307 samples.
  const int frames = static_cast<int>(kRate * kSeconds);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  // The phase is summed sample by sample because the pitch changes all the time. Each step adds
  // the angle for the current frequency, for example 660 Hz halfway through, so the wave stays
  // continuous.
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    phase += 2 * std::numbers::pi * (880 - 440 * t) / kRate;
    // The volume falls in a straight line from 0.4 to nearly 0 at the last sample, so the sound
    // does not end in an audible click.
    samples[static_cast<std::size_t>(i)] = static_cast<float>(0.4 * (1 - t) * std::sin(phase));
  }
  return engine::AudioClip::fromFloat("Blip", kRate, 1, std::move(samples));
}

// The renderer starts in the same colour that the Idle clip holds, so the shape does not change
// colour when the animator takes over. The controller has to be on this object before the
// interface is built, because addInterface fetches it from here.
GameObject& addAnimated(World& world) {
  GameObject& animated = world.CreateObject("Animated");
  animated.transform().localPosition = {0, -1.2f, 0};
  animated.AddComponent<ShapeRenderer>(ShapeRenderer::Kind::Hexagon, kIdle, Vector2{1, 1});
  animated.AddComponent<engine::Animator>(pulseController());
  animated.AddComponent<engine::AudioSource>().setClip(blipClip());
  animated.AddComponent<DemoController>();
  return animated;
}

// An interface object centred `top` canvas units below the top edge of its parent.
GameObject& uiObject(World& world, GameObject& parent, std::string name, float top, Vector2 size) {
  GameObject& object = world.CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Both anchors are the same point, the middle of the parent's top edge, so the size delta is the
  // object's full size.
  rect.setAnchors({0.5f, 0}, {0.5f, 0});
  rect.setAnchoredPosition({0, top});
  rect.setSizeDelta(size);
  return object;
}

// An interface object covering its parent, with `inset` canvas units of margin.
GameObject& fillingObject(World& world, GameObject& parent, std::string name, float inset = 0) {
  GameObject& object = world.CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  // The anchors span the whole parent, so the size delta is a difference from the parent's size.
  // An inset of 10 in a 240 x 70 parent leaves 220 x 50.
  rect.setSizeDelta({-2 * inset, -2 * inset});
  return object;
}

engine::Text& addText(GameObject& object, std::string text, float size) {
  auto& label = object.AddComponent<engine::Text>(std::move(text));
  label.setFontSize(size);
  return label;
}

std::shared_ptr<engine::Picture> gradientPicture() {
  constexpr int kEdge = 16;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kEdge; ++y) {
    for (int x = 0; x < kEdge; ++x) {
      // Red grows with x, green grows with y, and blue alternates in 4 x 4 pixel squares. The
      // pixel at x = 5, y = 2 is in an odd square and becomes (80, 32, 120).
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                               static_cast<std::uint8_t>(light ? 230 : 120), 255});
    }
  }
  auto picture = std::make_shared<engine::Picture>();
  picture->setPixels(kEdge, kEdge, std::move(rgba));
  return picture;
}

void addButton(World& world, GameObject& canvas, GameObject& animated, GameObject& mover) {
  GameObject& button = uiObject(world, canvas, "Button", 770, {240, 70});
  button.AddComponent<engine::Image>().setColor(kButton);
  auto& clicks = button.AddComponent<engine::Button>();
  clicks.addAction(engine::NamedAction(animated, "onButtonClicked"));
  // The string must equal the name that DemoMover registers in classHandlers. The compiler does
  // not check it, so rename both together.
  clicks.addAction(engine::NamedAction(mover, "playRound"));
  addText(fillingObject(world, button, "Text"), "Click me", 28).setBold(true);
}

void addToggle(World& world, GameObject& canvas, GameObject& animated) {
  GameObject& toggleObject = uiObject(world, canvas, "Toggle", 850, {240, 50});
  toggleObject.AddComponent<engine::Image>().setColor(kPanel);
  auto& toggle = toggleObject.AddComponent<engine::Toggle>();
  GameObject& check = world.CreateObject("Checkmark", &toggleObject);
  auto& checkRect = check.AddComponent<engine::RectTransform>();
  // Anchored to the middle of the left edge, so the mark sits 30 units inside the toggle whatever
  // its width.
  checkRect.setAnchors({0, 0.5f}, {0, 0.5f});
  checkRect.setAnchoredPosition({30, 0});
  checkRect.setSizeDelta({30, 30});
  auto& mark = check.AddComponent<engine::Image>();
  mark.setColor(kLit);
  toggle.setGraphic(&mark);
  GameObject& text = fillingObject(world, toggleObject, "Text");
  // The text box fills the toggle and is then shifted 25 units right, which moves the caption away
  // from the check mark.
  text.GetComponent<engine::RectTransform>()->setAnchoredPosition({25, 0});
  addText(text, "Light", 24);
  toggle.addAction(engine::NamedAction(animated, "onToggleChanged"));
}

void addFills(World& world, GameObject& canvas) {
  GameObject& bar = uiObject(world, canvas, "Bar", 920, {400, 20});
  auto& barImage = bar.AddComponent<engine::Image>();
  barImage.setColor(Color::rgb(120, 200, 120));
  barImage.setType(engine::Image::Type::Filled);
  barImage.setFillMethod(engine::Image::FillMethod::Horizontal);
  barImage.setFillAmount(0.65f);

  GameObject& ring = uiObject(world, canvas, "Ring", 850, {60, 60});
  // uiObject centres the ring horizontally, so its position is set again. At x = 200 it stands to
  // the right of the 240-unit toggle in the same row, and the picture mirrors it at -200.
  ring.GetComponent<engine::RectTransform>()->setAnchoredPosition({200, 850});
  auto& ringImage = ring.AddComponent<engine::Image>();
  ringImage.setColor(Color::rgb(230, 140, 60));
  ringImage.setType(engine::Image::Type::Filled);
  ringImage.setFillMethod(engine::Image::FillMethod::Radial360);
  ringImage.setFillOrigin(engine::Image::FillOrigin::Top);
  ringImage.setFillAmount(0.75f);

  GameObject& picture = uiObject(world, canvas, "Picture", 850, {60, 60});
  picture.GetComponent<engine::RectTransform>()->setAnchoredPosition({-200, 850});
  picture.AddComponent<engine::RawImage>().setTexture(gradientPicture());
}

void addInterface(World& world, GameObject& animated, GameObject& mover) {
  GameObject& canvasObject = world.CreateObject("Canvas");
  // The positions and sizes of the interface are in units of this 540 x 960 layout; the lowest
  // element, the bar, is centred at 920.
  canvasObject.AddComponent<engine::Canvas>().setReferenceResolution({540, 960});
  addText(uiObject(world, canvasObject, "Title", 50, {500, 60}), "Ripen demo", 40).setBold(true);
  auto& label = addText(uiObject(world, canvasObject, "Label", 690, {500, 50}), "Clicked 0 times", 30);
  // The result of GetComponent is used without a check, so addAnimated must have added the
  // controller already.
  animated.GetComponent<DemoController>()->setLabel(&label);
  addButton(world, canvasObject, animated, mover);
  addToggle(world, canvasObject, animated);
  addFills(world, canvasObject);
}

}  // namespace

void DemoScene::build(World& world) {
  // The batch ends when this variable leaves scope, so it is declared before the first object is
  // created and covers all the calls below.
  World::Batch batch(world);
  addCamera(world);
  addTiles(world);
  GameObject& mover = addMover(world);
  GameObject& animated = addAnimated(world);
  addInterface(world, animated, mover);
}

}  // namespace ripen::content
