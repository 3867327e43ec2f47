#pragma once

#include <string>

#include "engine/core/HandlerTable.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/TextI18N.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ripen::content {

// Builds the interface objects of the play scene: rectangles placed by their centre in the
// parent's rectangle, rounded boxes, localized labels, numbers, icons of the icon font, and
// controls whose clicks call the screens controller and play a sound.
class InterfaceKit {
 public:
  static constexpr const char* kIconFont = "fonts/FontAwesome";
  static constexpr const char* kNumberFont = "fonts/SIMPLIFICA Typeface";

  // Clicks call operations on `controller`'s object and sounds on `sounds`' object.
  InterfaceKit(engine::World& world, engine::GameObject& controller, engine::GameObject& sounds)
      : world_(world), controller_(controller), sounds_(sounds) {}

  // An object whose rectangle of `size` is centred at `centre`, measured from the parent's top left.
  engine::GameObject& place(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                            engine::Vector2 size) const;
  // An object that covers its parent.
  engine::GameObject& fill(engine::GameObject& parent, const std::string& name) const;
  // A rounded box on the object (its rectangle's size), tinted by `color`; raised on a lip, or flat.
  engine::Image& box(engine::GameObject& object, engine::Vector2 size, engine::Color color, int radius,
                     bool raised = true) const;
  // A child named `name` showing a rounded box.
  engine::GameObject& card(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                           engine::Vector2 size, engine::Color color, int radius) const;
  Quillmoor::Ripened::TextI18N& label(engine::GameObject& parent, const std::string& name, const std::string& key,
                                      engine::Vector2 centre, engine::Vector2 size, float fontSize,
                                      engine::Color color, bool bold = false) const;
  engine::Text& number(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                       engine::Vector2 size, float fontSize, engine::Color color) const;
  engine::Text& icon(engine::GameObject& parent, const std::string& name, const char* glyph, engine::Vector2 centre,
                     float fontSize, engine::Color color) const;
  // A rounded button calling `operation` with `arguments` on the controller, after the sound.
  engine::Button& button(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                         engine::Vector2 size, engine::Color color, const std::string& operation,
                         engine::Arguments arguments = {}, const char* sound = "playUISoundIn", int radius = 22) const;
  // A round icon button.
  engine::Button& iconButton(engine::GameObject& parent, const std::string& name, const char* glyph,
                             engine::Vector2 centre, float diameter, engine::Color color, engine::Color ink,
                             const std::string& operation, engine::Arguments arguments = {},
                             const char* sound = "playUISoundIn") const;
  // A switch calling `operation` with its new value.
  engine::Toggle& switchToggle(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                               const std::string& operation) const;
  // A bar: a flat track of `size` and its part filled from the left (the returned image's fill amount).
  engine::Image& bar(engine::GameObject& parent, const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                     engine::Color track, engine::Color filled) const;
  // The red dot that marks a hint not yet seen.
  engine::GameObject& newMark(engine::GameObject& parent, engine::Vector2 centre) const;

  struct PopupFrame {
    engine::GameObject& root;
    engine::GameObject& card;
  };
  // A popup's object under `canvas`: a dimming backdrop that takes every touch, and its card
  // of `size` with a title (none for an empty key) and a close control calling `close` (none
  // when empty). Left active, so that its labels wake with the scene; the interface animator
  // hides it on its first step.
  PopupFrame popup(engine::GameObject& canvas, const std::string& name, engine::Vector2 size,
                   const std::string& titleKey, const std::string& close) const;

  // The same kit with clicks calling operations on `controller`'s object.
  InterfaceKit forController(engine::GameObject& controller) const { return {world_, controller, sounds_}; }

  engine::World& world() const { return world_; }
  engine::GameObject& controller() const { return controller_; }

 private:
  void addSound(engine::Button& button, const char* sound) const;

  engine::World& world_;
  engine::GameObject& controller_;
  engine::GameObject& sounds_;
};

}  // namespace ripen::content
