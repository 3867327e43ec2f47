#include "app/sdl/ControllerKeys.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/log/Debug.h"

namespace ripen::app {

namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  const char* key;
};

// The one table of what the buttons do, in the keyboard's names.
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
    {SDL_CONTROLLER_BUTTON_A, "Enter"},          {SDL_CONTROLLER_BUTTON_X, "Space"},
    {SDL_CONTROLLER_BUTTON_B, "Escape"},         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "B"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "W"},  {SDL_CONTROLLER_BUTTON_START, "F1"},
};

}  // namespace

ControllerKeys::~ControllerKeys() {
  for (const auto& [instance, controller] : controllers_) SDL_GameControllerClose(controller);
}

const char* ControllerKeys::keyName(SDL_GameControllerButton button) {
  for (const ButtonKey& entry : kButtons) {
    if (entry.button == button) return entry.key;
  }
  return nullptr;
}

const char* ControllerKeys::stickKeyName(SDL_GameControllerAxis axis, int value) {
  if (std::abs(value) <= kPushed) return nullptr;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) return value < 0 ? "Left" : "Right";
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) return value < 0 ? "Up" : "Down";
  return nullptr;
}

bool ControllerKeys::handle(const SDL_Event& event, FrontEnd::Events& sink) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: connect(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: disconnect(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const char* key = keyName(static_cast<SDL_GameControllerButton>(event.cbutton.button))) sink.keyDown(key);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      moveStick(event.caxis.which, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value, sink);
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    default: return false;
  }
}

void ControllerKeys::connect(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    engine::Debug::LogWarning(std::string("cannot open the game controller: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.count(instance)) {
    SDL_GameControllerClose(controller);  // opened already: SDL counts the opens
    return;
  }
  controllers_[instance] = controller;
  const char* name = SDL_GameControllerName(controller);
  engine::Debug::Log(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void ControllerKeys::disconnect(SDL_JoystickID instance) {
  const auto found = controllers_.find(instance);
  if (found == controllers_.end()) return;
  SDL_GameControllerClose(found->second);
  controllers_.erase(found);
  sticks_.erase(instance);
  engine::Debug::Log("game controller disconnected");
}

// A push past kPushed is one key press; the stick must come back under kReleased before the
// next one along that axis.
void ControllerKeys::moveStick(SDL_JoystickID instance, SDL_GameControllerAxis axis, int value,
                               FrontEnd::Events& sink) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Stick& stick = sticks_[instance];
  bool& pushed = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.pushedX : stick.pushedY;
  if (pushed) {
    if (std::abs(value) < kReleased) pushed = false;
    return;
  }
  if (const char* key = stickKeyName(axis, value)) {
    pushed = true;
    sink.keyDown(key);
  }
}

}  // namespace ripen::app
