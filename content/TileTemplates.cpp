#include "content/TileTemplates.h"

#include <string>

#include "content/PlayPalette.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/CtrlPiece.h"
#include "scene/destroyPiece.h"

namespace ripen::content {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::GameObject;
using engine::ShapeRenderer;
using engine::Vector2;
using engine::Vector3;

constexpr float kTileEdge = 0.9f;
constexpr float kSymbolEdge = 0.5f;
constexpr int kTileOrder = 0;
// The symbol is sorted above the body, and the mark above both.
constexpr int kSymbolOrder = 1;
constexpr int kMarkOrder = 2;
constexpr float kHintCanvasUnits = 100;  // the canvas covers the tile: 100 x 100 units of 0.01

struct Slide {
  const char* trigger;
  const char* state;
  float speed;
};
// The trigger names are text that must match exactly where the triggers are set. The speed divides
// the duration, so "1.5" takes two thirds of the time of "1" and "2" takes half.
constexpr Slide kSlides[] = {{"1", "Slide1", 1}, {"1.5", "Slide1.5", 1.5f}, {"2", "Slide2", 2}};

using Clip = std::shared_ptr<const AnimationClip>;

Clip backgroundSlide(const Slide& slide) {
  const float t = TileTemplates::kSlideSecondsAtSpeed1 / slide.speed;
  auto clip = std::make_shared<AnimationClip>(std::string("background") + slide.state);
  // The curves act on the child "body", so the background object's own position is left alone. The
  // body moves one unit along x while it shrinks to 0.7 and fades to 0.2.
  clip->curve("body", AnimationClip::Property::PositionX, {{0, 0}, {t, 1}})
      .scale("body", {{0, Vector3::one()}, {t, {0.7f, 0.7f, 1}}})
      .alpha("body", {{0, 1}, {t, 0.2f}});
  return clip;
}

Clip iconSlide(const Slide& slide) {
  const float t = TileTemplates::kSlideSecondsAtSpeed1 / slide.speed;
  auto clip = std::make_shared<AnimationClip>(std::string("icon") + slide.state);
  // The empty path means the animator's own object. The symbol is fully faded at 60% of the slide,
  // before the body has arrived.
  clip->scale("", {{0, Vector3::one()}, {t, {0.2f, 0.2f, 1}}}).alpha("", {{0, 1}, {t * 0.6f, 0}});
  return clip;
}

// A pulse that comes back to the rest pose, so the view that replaces the target takes over
// without a jump.
Clip pulse(const std::string& name, const std::string& path, float seconds, float peak) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->scale(path, {{0, Vector3::one()}, {seconds / 2, {peak, peak, 1}}, {seconds, Vector3::one()}});
  return clip;
}

Clip explosion() {
  constexpr float t = TileTemplates::kExplosionSeconds;
  auto clip = std::make_shared<AnimationClip>("iconExplode");
  // The symbol stays opaque for the first 40% and then fades while it keeps growing. It ends
  // invisible and not at the rest pose, which suits a tile that is removed afterwards. The bomb
  // event must fall within the clip's length to be reached.
  clip->scale("", {{0, Vector3::one()}, {t * 0.4f, {1.5f, 1.5f, 1}}, {t, {2.2f, 2.2f, 1}}})
      .alpha("", {{0, 1}, {t * 0.4f, 1}, {t, 0}})
      .event(TileTemplates::kBombAtSeconds, "bombPieces");
  return clip;
}

// A tile in the blast square: it holds, then swells and fades out as the explosion reaches it,
// gone when the explosion removes it (an "E" loses its hint at once).
Clip blast(bool isE) {
  constexpr float t = TileTemplates::kBombAtSeconds;
  constexpr float hit = TileTemplates::kBlastHitSeconds;
  auto clip = std::make_shared<AnimationClip>(Quillmoor::Ripened::CtrlPiece::kBlastClip);
  clip->scale("", {{0, Vector3::one()}, {hit, Vector3::one()}, {t, {1.25f, 1.25f, 1}}})
      .alpha("background/body", {{0, 1}, {hit, 1}, {t, 0}})
      .alpha("icon", {{0, 1}, {hit, 1}, {t, 0}});
  if (isE) clip->active("Canvas", {{0, false}}).active("NotificationIcn", {{0, false}});
  return clip;
}

Clip backgroundExplosion() {
  constexpr float t = TileTemplates::kExplosionSeconds;
  auto clip = std::make_shared<AnimationClip>("backgroundExplode");
  // Runs as long as the icon's explosion so that both halves end together, but starts to fade
  // earlier, at 30% against 40%.
  clip->scale("body", {{0, Vector3::one()}, {t, {1.4f, 1.4f, 1}}}).alpha("body", {{0, 1}, {t * 0.3f, 1}, {t, 0}});
  return clip;
}

AnimatorController::Builder withTriggers(const char* name) {
  AnimatorController::Builder builder(name);
  // Declares the full set for each controller, including triggers that some have no transition
  // for: the backgrounds, for instance, react to neither "combo" nor "newmerge".
  builder.addTrigger("transform").addTrigger("combo").addTrigger("newmerge");
  for (const Slide& slide : kSlides) builder.addTrigger(slide.trigger);
  return builder;
}

// On the states in which an "E" leaves the board (its slides, its explosion): its hint and its
// mark go with it instead of staying behind on the cell.
class HintLeavesWithTile final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
    engine::GameObject* view = animator.gameObject().parent();
    for (const char* child : {"Canvas", "NotificationIcn"}) {
      if (engine::GameObject* hint = view ? view->findChild(child) : nullptr) hint->SetActive(false);
    }
  }
};

// Idle to each slide on its trigger and back at its end; `destroys` puts destroyPiece on the
// slides, `hasHint` HintLeavesWithTile.
void addSlides(AnimatorController::Builder& builder, bool destroys, Clip (*clipFor)(const Slide&), bool hasHint = false) {
  for (const Slide& slide : kSlides) {
    builder.addState(slide.state, clipFor(slide));
    if (destroys) builder.withBehaviour<Quillmoor::Ripened::destroyPiece>();
    if (hasHint) builder.withBehaviour<HintLeavesWithTile>();
  }
  for (const Slide& slide : kSlides) {
    builder.addTransition("Idle", slide.state).when(slide.trigger);
    builder.addTransition(slide.state, "Idle").exitTime(1);
  }
}

void addShape(GameObject& object, ShapeRenderer::Kind kind, engine::Color color, float edge, int order) {
  auto& shape = object.AddComponent<ShapeRenderer>(kind, color, Vector2{edge, edge});
  shape.setSortingOrder(order);
}

// The root's clips: "appear" (played as the view is made) and the blast.
void addRootClips(GameObject& root, bool isE) {
  static const Clip appear = [] {
    constexpr float t = TileTemplates::kAppearSeconds;
    auto clip = std::make_shared<AnimationClip>("appear");
    clip->scale("", {{0, {0.6f, 0.6f, 1}}, {t * 0.6f, {1.08f, 1.08f, 1}}, {t, Vector3::one()}});
    return clip;
  }();
  static const Clip tileBlast = blast(false);
  static const Clip eBlast = blast(true);
  auto& animation = root.AddComponent<engine::Animation>();
  animation.AddClip(appear);
  animation.AddClip(isE ? eBlast : tileBlast);
  animation.Play("appear");
}

void addHint(GameObject& root) {
  engine::World& world = root.world();
  GameObject& mark = world.CreateObject("NotificationIcn", &root);
  // Just beyond the tile's corner, which is at 0.45, so the mark straddles the corner.
  mark.transform().localPosition = {0.47f, 0.47f, 0};
  addShape(mark, ShapeRenderer::Kind::Dot, PlayPalette::kMark, 0.2f, kMarkOrder);
  mark.SetActive(false);

  GameObject& canvasObject = world.CreateObject("Canvas", &root);
  canvasObject.transform().localScale = {1 / kHintCanvasUnits, 1 / kHintCanvasUnits, 1};
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.setRenderMode(engine::Canvas::RenderMode::WorldSpace);
  canvas.setReferenceResolution({kHintCanvasUnits, kHintCanvasUnits});
  GameObject& button = world.CreateObject("Button", &canvasObject);
  auto& rect = button.AddComponent<engine::RectTransform>();
  // Anchor and pivot are both the lower right corner. The button ends 4 units inside the canvas
  // and is 30 wide, so in tile units it spans 0.16 to 0.46 across and -0.46 to -0.16 up.
  rect.setAnchors({1, 0}, {1, 0});
  rect.setPivot({1, 0});
  rect.setAnchoredPosition({-4, 4});
  rect.setSizeDelta({30, 30});
  button.AddComponent<engine::Image>().setColor(PlayPalette::kHintButton);
  button.AddComponent<engine::Button>();
  GameObject& label = world.CreateObject("Text", &button);
  label.AddComponent<engine::RectTransform>().setAnchors({0, 0}, {1, 1});
  // With anchors at opposite corners, a size delta of 0 makes the label fill the button.
  label.GetComponent<engine::RectTransform>()->setSizeDelta({0, 0});
  auto& text = label.AddComponent<engine::Text>("?");
  text.setFontSize(24);
  text.setBold(true);
  text.setColor(PlayPalette::kHintInk);
  // The mark and the hint canvas both start hidden and are switched on separately.
  canvasObject.SetActive(false);
}

void buildTile(GameObject& root, int value) {
  engine::World& world = root.world();
  const PlayPalette::TileLook& look = PlayPalette::kTiles[static_cast<std::size_t>(value - 1)];
  const bool isE = value == 7;
  root.AddComponent<Quillmoor::Ripened::CtrlPiece>();
  addRootClips(root, isE);

  GameObject& shadow = world.CreateObject("shadow", &root);
  shadow.transform().localPosition = {0.07f, -0.09f, 0};
  addShape(shadow, ShapeRenderer::Kind::Rectangle, PlayPalette::kShadow, kTileEdge, kTileOrder);
  shadow.SetActive(false);

  GameObject& background = world.CreateObject("background", &root);
  background.AddComponent<engine::Animator>(isE ? TileTemplates::explodingBackgroundController()
                                                : TileTemplates::backgroundController())
      .setEnabled(false);
  GameObject& body = world.CreateObject("body", &background);
  addShape(body, ShapeRenderer::Kind::Rectangle, look.tile, kTileEdge, kTileOrder);

  GameObject& icon = world.CreateObject("icon", &root);
  addShape(icon, look.symbol, look.ink, kSymbolEdge, kSymbolOrder);
  icon.AddComponent<engine::Animator>(isE ? TileTemplates::explodingIconController() : TileTemplates::iconController())
      .setEnabled(false);
  if (isE) addHint(root);
}

}  // namespace

// The static local is built on the first call; later calls return the same controller, so a tile
// adds no clips of its own.
std::shared_ptr<const AnimatorController> TileTemplates::backgroundController() {
  static const auto controller = [] {
    auto builder = withTriggers("TileBackground");
    builder.addState("Idle").addState("Transform", pulse("backgroundTransform", "body", kTransformSeconds, 1.12f));
    addSlides(builder, false, backgroundSlide);
    builder.addTransition("Idle", "Transform").when("transform").addTransition("Transform", "Idle").exitTime(1);
    return builder.build();
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TileTemplates::explodingBackgroundController() {
  static const auto controller = [] {
    auto builder = withTriggers("TileBackgroundE");
    // Keeps the state name and trigger of the ordinary background and swaps the pulse for the
    // explosion, so the tile is triggered in the same way.
    builder.addState("Idle").addState("Transform", backgroundExplosion());
    addSlides(builder, false, backgroundSlide);
    builder.addTransition("Idle", "Transform").when("transform").addTransition("Transform", "Idle").exitTime(1);
    return builder.build();
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TileTemplates::iconController() {
  static const auto controller = [] {
    auto builder = withTriggers("TileIcon");
    builder.addState("Idle")
        .addState("Transform", pulse("iconTransform", "", kTransformSeconds, 1.35f))
        .addState("TransformCombo", pulse("iconTransformCombo", "", kComboTransformSeconds, 1.3f));
    addSlides(builder, true, iconSlide);
    // The combo transition needs both triggers and is listed before the plain one, whose condition
    // is also met when "combo" is set. In the other order the plain pulse could be taken instead.
    builder.addTransition("Idle", "TransformCombo").when("transform").when("combo")
        .addTransition("Idle", "Transform").when("transform")
        .addTransition("Transform", "Idle").when("newmerge").exitTime(0.75f).duration(0.08f)
        .addTransition("Transform", "Idle").exitTime(1)
        .addTransition("TransformCombo", "Idle").exitTime(1);
    return builder.build();
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TileTemplates::explodingIconController() {
  static const auto controller = [] {
    auto builder = withTriggers("TileIconE");
    builder.addState("Idle")
        .addState("Transform", explosion())
        .withBehaviour<Quillmoor::Ripened::destroyPiece>()
        .withBehaviour<HintLeavesWithTile>();
    addSlides(builder, true, iconSlide, true);
    builder.addTransition("Idle", "Transform").when("transform").addTransition("Transform", "Idle").exitTime(1);
    return builder.build();
  }();
  return controller;
}

engine::Template TileTemplates::forValue(int value) {
  // The value is captured by copy, because the template may build tiles long after this call has
  // returned.
  return engine::Template("Tile " + std::to_string(value), [value](GameObject& root) { buildTile(root, value); });
}

engine::Template TileTemplates::stillForValue(int value) {
  return engine::Template("Still tile " + std::to_string(value), [value](GameObject& root) {
    const PlayPalette::TileLook& look = PlayPalette::kTiles[static_cast<std::size_t>(value - 1)];
    addShape(root.world().CreateObject("body", &root), ShapeRenderer::Kind::Rectangle, look.tile, kTileEdge, kTileOrder);
    addShape(root.world().CreateObject("icon", &root), look.symbol, look.ink, kSymbolEdge, kSymbolOrder);
  });
}

std::array<engine::Template, 7> TileTemplates::all() {
  std::array<engine::Template, 7> templates;
  // Index 0 holds value 1 and index 6 holds value 7, the same shift as in the palette.
  for (int value = 1; value <= 7; ++value) templates[static_cast<std::size_t>(value - 1)] = forValue(value);
  return templates;
}

}  // namespace ripen::content
