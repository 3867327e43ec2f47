/*
 * Creates interface objects in the world and gives them their rectangles, pictures, texts and
 * click actions. Everything rests on two placements: a fixed rectangle at a point in the parent,
 * or one that stretches over the parent. Boxes, labels and icons add a component to such an
 * object, and buttons, switches and popups combine those parts. Clicks are stored as named
 * operations on the controller or sounds object, so the operation strings must match what those
 * objects offer. The builders return references to what they made, for the caller to adjust
 * further.
 */
#include "content/InterfaceKit.h"

#include <cmath>

#include "content/Glyphs.h"
#include "content/InterfaceLayout.h"
#include "content/InterfacePictures.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "scene/CtrlSoundManager.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kSwitchSize{88, 48};
// On the 540 x 960 reference the middle is (270, 480), so popups sit 10 units above it.
constexpr Vector2 kPopupCentre{270, 470};
constexpr float kMarkDiameter = 18;

// Pictures are made for whole canvas units, while rectangles use floats.
int whole(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Both anchors lie on the same corner of the parent, so the position is an offset from that corner
// and the size delta is the full size.
GameObject& InterfaceKit::place(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size) const {
  GameObject& object = world_.CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {0, 0});
  rect.setAnchoredPosition(centre);
  rect.setSizeDelta(size);
  return object;
}

// With anchors at opposite corners the size delta is what is added to the parent's size; zero
// makes the object match the parent and follow its changes.
GameObject& InterfaceKit::fill(GameObject& parent, const std::string& name) const {
  GameObject& object = world_.CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  return object;
}

// The size only selects the picture and does not change the rectangle, so it has to agree with the
// size the object was placed with. A radius of 0 leaves the image without a sprite, as a plain
// coloured rectangle.
engine::Image& InterfaceKit::box(GameObject& object, Vector2 size, engine::Color color, int radius, bool raised) const {
  auto& image = object.AddComponent<engine::Image>();
  image.setColor(color);
  if (radius > 0) image.setSprite(InterfacePictures::roundedBox(whole(size.x), whole(size.y), radius, raised));
  return image;
}

GameObject& InterfaceKit::card(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size,
                               engine::Color color, int radius) const {
  GameObject& object = place(parent, name, centre, size);
  box(object, size, color, radius);
  return object;
}

// Takes a translation key, not the text to show. The component is returned so that callers can set
// more on it, as popup does with `caps`.
Quillmoor::Ripened::TextI18N& InterfaceKit::label(GameObject& parent, const std::string& name, const std::string& key,
                                                  Vector2 centre, Vector2 size, float fontSize, engine::Color color,
                                                  bool bold) const {
  GameObject& object = place(parent, name, centre, size);
  auto& text = object.AddComponent<Quillmoor::Ripened::TextI18N>(key);
  text.setFontSize(fontSize);
  text.setColor(color);
  text.setBold(bold);
  return text;
}

// Shows "0" until other code sets a value.
engine::Text& InterfaceKit::number(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size,
                                   float fontSize, engine::Color color) const {
  GameObject& object = place(parent, name, centre, size);
  auto& text = object.AddComponent<engine::Text>("0");
  text.setFont(kNumberFont);
  text.setBold(true);
  text.setFontSize(fontSize);
  text.setColor(color);
  return text;
}

// The rectangle is 1.4 times the font size each way, leaving room around the glyph.
engine::Text& InterfaceKit::icon(GameObject& parent, const std::string& name, const char* glyph, Vector2 centre,
                                 float fontSize, engine::Color color) const {
  GameObject& object = place(parent, name, centre, {fontSize * 1.4f, fontSize * 1.4f});
  auto& text = object.AddComponent<engine::Text>(glyph);
  text.setFont(kIconFont);
  text.setFontSize(fontSize);
  text.setColor(color);
  return text;
}

// A null sound name makes a silent button.
void InterfaceKit::addSound(engine::Button& button, const char* sound) const {
  if (sound) button.addAction(engine::NamedAction(sounds_, sound));
}

engine::Button& InterfaceKit::button(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size,
                                     engine::Color color, const std::string& operation, engine::Arguments arguments,
                                     const char* sound, int radius) const {
  // The radius is held to half the height, so a button 40 high gets 20 instead of the default 22,
  // and its ends stay round.
  GameObject& object = card(parent, name, centre, size, color, std::min(whole(size.y / 2), radius));
  auto& control = object.AddComponent<engine::Button>();
  // The sound goes in before the operation, so that it comes first in the button's list of
  // actions.
  addSound(control, sound);
  control.addAction(engine::NamedAction(controller_, operation, std::move(arguments)));
  return control;
}

// A radius of half the diameter turns the square button into a circle. The glyph is a child at its
// centre, sized at 46 percent of the diameter: about 24 for the 52 wide close control.
engine::Button& InterfaceKit::iconButton(GameObject& parent, const std::string& name, const char* glyph, Vector2 centre,
                                         float diameter, engine::Color color, engine::Color ink,
                                         const std::string& operation, engine::Arguments arguments,
                                         const char* sound) const {
  engine::Button& control =
      button(parent, name, centre, {diameter, diameter}, color, operation, std::move(arguments), sound, whole(diameter / 2));
  GameObject& object = control.gameObject();
  icon(object, "Icon", glyph, {diameter / 2, diameter / 2}, diameter * 0.46f, ink);
  return control;
}

// The "off" picture stays on the object itself, and the "on" picture lies over it in a child that
// covers it. The toggle controls only that child, so hiding it uncovers the "off" state.
engine::Toggle& InterfaceKit::switchToggle(GameObject& parent, const std::string& name, Vector2 centre,
                                           const std::string& operation) const {
  GameObject& object = place(parent, name, centre, kSwitchSize);
  object.AddComponent<engine::Image>().setSprite(InterfacePictures::switchPill(whole(kSwitchSize.x), whole(kSwitchSize.y), false));
  GameObject& on = fill(object, "On");
  auto& check = on.AddComponent<engine::Image>();
  check.setSprite(InterfacePictures::switchPill(whole(kSwitchSize.x), whole(kSwitchSize.y), true));
  // The child covers the whole switch, so it is taken out of touch tests and the object's own
  // image receives them.
  check.setRaycastTarget(false);
  auto& toggle = object.AddComponent<engine::Toggle>();
  toggle.setGraphic(&check);
  toggle.onValueChanged().add([](bool) {
    // The sound manager is looked up at each change, not when the switch is built, and a missing
    // one just means no sound.
    if (auto* sound = Quillmoor::Ripened::CtrlSoundManager::Instance()) sound->playUISoundNeutral();
  });
  toggle.addAction(engine::NamedAction(controller_, operation));
  return toggle;
}

// Track and fill are flat boxes of the same size and picture. The fill amount cuts the upper one
// horizontally, so the rounded end shows only when the bar is nearly full. Neither part takes
// touches.
engine::Image& InterfaceKit::bar(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size,
                                 engine::Color track, engine::Color filled) const {
  GameObject& object = place(parent, name, centre, size);
  box(object, size, track, whole(size.y / 2), false).setRaycastTarget(false);
  GameObject& fillObject = fill(object, "Fill");
  engine::Image& part = box(fillObject, size, filled, whole(size.y / 2), false);
  part.setType(engine::Image::Type::Filled);
  part.setFillMethod(engine::Image::FillMethod::Horizontal);
  part.setRaycastTarget(false);
  return part;
}

// Flat and closed to touches, so a control beneath the dot can still be pressed.
GameObject& InterfaceKit::newMark(GameObject& parent, Vector2 centre) const {
  GameObject& mark = place(parent, "NewMark", centre, {kMarkDiameter, kMarkDiameter});
  box(mark, {kMarkDiameter, kMarkDiameter}, InterfaceLayout::kMark, whole(kMarkDiameter / 2), false).setRaycastTarget(false);
  return mark;
}

// "Backdrop" and "Card" are the names the popup clips look up under the root, so renaming them
// here would cut the popup off from its animation. The backdrop is created first so that the card
// lies over it.
InterfaceKit::PopupFrame InterfaceKit::popup(GameObject& canvas, const std::string& name, Vector2 size,
                                             const std::string& titleKey, const std::string& close) const {
  GameObject& root = fill(canvas, name);
  GameObject& backdrop = fill(root, "Backdrop");
  backdrop.AddComponent<engine::Image>().setColor(InterfaceLayout::kBackdrop);
  GameObject& card = place(root, "Card", kPopupCentre, size);
  box(card, size, InterfaceLayout::kCard, 28);
  if (!titleKey.empty()) {
    // The title is 120 units narrower than the card: on a card 500 wide it runs from 60 to 440.
    label(card, "Title", titleKey, {size.x / 2, 50}, {size.x - 120, 64}, 28, InterfaceLayout::kInk, true).caps = true;
  }
  if (!close.empty()) {
    // With a diameter of 52 and a centre 38 from the edges, the control keeps 12 units from the
    // card's top and right.
    iconButton(card, "Close", glyph::kClose, {size.x - 38, 38}, 52, InterfaceLayout::kTrack, InterfaceLayout::kInk, close, {},
               "playUISoundOut");
  }
  return {root, card};
}

}  // namespace ripen::content
