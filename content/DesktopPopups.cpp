#include "content/DesktopPopups.h"

#include <string>

#include "content/EndOfGamePopups.h"
#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "ui/CtrlDesktopKeys.h"
#include "ui/CtrlUIManager.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;
using L = InterfaceLayout;

constexpr float kRingWidth = 5;
constexpr int kFocusCanvasOrder = 30;  // over the interface (10) and the ad clip (20)

// The keys as the list shows them, each with the phrase that says what it does.
struct KeyRow {
  const char* name;
  const char* caps;
  const char* key;
  bool arrows = false;
};
constexpr KeyRow kKeyRows[] = {
    {"Arrows", "\u2190 \u2192 \u2191 \u2193", "Keys.Arrows", true}, {"Turn", "Space  R", "Keys.Turn"},
    {"Enter", "Enter", "Keys.Enter"},                          {"Bin", "B", "Keys.Bin"},
    {"Wand", "W", "Keys.Wand"},                                {"Tab", "Tab", "Keys.Tab"},
    {"Escape", "Esc", "Keys.Escape"},                          {"FullScreen", "F11", "Keys.FullScreen"},
    {"Quit", "Ctrl+Q", "Keys.Quit"},                           {"Help", "F1  ?", "Keys.Help"},
};
constexpr float kFirstRow = 128;
constexpr float kRowStep = 56;

void quitPopUp(const InterfaceKit& kit, GameObject& canvas) {
  const Vector2 size{420, 330};
  InterfaceKit::PopupFrame frame = kit.popup(canvas, DesktopPopups::kQuitPopUp, size, "", "");
  kit.label(frame.card, "Question", "QuitQuestion", {size.x / 2, 110}, {size.x - 60, 120}, 26, L::kInk);
  kit.iconButton(frame.card, "QuitButton", glyph::kPower, {130, 240}, 96, L::kSecondary, L::kOnInk, "quitGame");
  kit.iconButton(frame.card, "StayButton", glyph::kPlay, {290, 240}, 96, L::kPrimary, L::kOnInk, "closeQuitPopUp");
}

void keysPopUp(const InterfaceKit& kit, GameObject& canvas) {
  const Vector2 size{480, kFirstRow + kRowStep * std::size(kKeyRows) + 10};
  InterfaceKit::PopupFrame frame = kit.popup(canvas, DesktopPopups::kKeysPopUp, size, "Keys.Title", "closeKeysPopUp");
  float y = kFirstRow;
  for (const KeyRow& row : kKeyRows) {
    GameObject& cap = kit.card(frame.card, row.name, {92, y}, {132, 44}, L::kTrack, 12);
    engine::Text& caps = kit.number(cap, "Caps", {66, 22}, {124, 40}, 22, L::kInk);
    caps.setText(row.caps);
    if (row.arrows) caps.setFont("");  // the default font has the arrows
    auto& what = kit.label(frame.card, row.name + std::string("Text"), row.key, {322, y}, {288, 52}, 18, L::kInk);
    what.setAlignment(engine::Text::Align::Start, engine::Text::Align::Center);
    y += kRowStep;
  }
}

// An edge of the ring, anchored to one side of it.
void ringEdge(GameObject& ring, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size) {
  GameObject& edge = ring.world().CreateObject(name, &ring);
  auto& rect = edge.AddComponent<engine::RectTransform>();
  rect.setAnchors(anchorMin, anchorMax);
  rect.setPivot(pivot);
  rect.setSizeDelta(size);
  auto& image = edge.AddComponent<engine::Image>();
  image.setColor(L::kFocus);
  image.setRaycastTarget(false);
}

engine::Selectable* control(GameObject& canvas, const std::string& path) {
  GameObject* object = canvas.findChildPath(path);
  return object ? object->GetComponent<engine::Selectable>() : nullptr;
}

}  // namespace

void DesktopPopups::build(const InterfaceKit& kit, GameObject& canvas) {
  quitPopUp(kit, canvas);
  keysPopUp(kit, canvas);
}

void DesktopPopups::focus(engine::World& world, GameObject& managers, GameObject& canvas,
                          Quillmoor::Ripened::CtrlUIManager& ui) {
  GameObject& focusCanvas = world.CreateObject("FocusCanvas");
  auto& layer = focusCanvas.AddComponent<engine::Canvas>();
  layer.setReferenceResolution(L::kReference);
  layer.setSortingOrder(kFocusCanvasOrder);
  GameObject& ring = world.CreateObject("FocusRing", &focusCanvas);
  auto& rect = ring.AddComponent<engine::RectTransform>();
  ringEdge(ring, "Top", {0, 0}, {1, 0}, {0.5f, 0}, {0, kRingWidth});
  ringEdge(ring, "Bottom", {0, 1}, {1, 1}, {0.5f, 1}, {0, kRingWidth});
  ringEdge(ring, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {kRingWidth, 0});
  ringEdge(ring, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {kRingWidth, 0});
  ring.SetActive(false);

  auto& navigator = focusCanvas.AddComponent<engine::FocusNavigator>();
  navigator.ring = &rect;
  // The main action of each screen and popup takes the focus first.
  for (const char* path : {"QuitPopUp/Card/QuitButton", "RestartPopUp/Card/KeepPlayingButton",
                           "PausePopUp/Card/ResumeButton", "CoinsPopUp/Card/OkButton", "HomeScreen/PlayButton",
                           "LoseScreen/RestartButton"}) {
    if (engine::Selectable* preferred = control(canvas, path)) navigator.preferred.emplace_back(preferred);
  }
  auto& keys = managers.AddComponent<Quillmoor::Ripened::CtrlDesktopKeys>();
  keys.ui = &ui;
  keys.focus = &navigator;
}

}  // namespace ripen::content
