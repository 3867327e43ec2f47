// The window's tables of what keys and game controllers mean to the game.
#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include <SDL.h>

#include <string>

#include "app/sdl/ControllerKeys.h"
#include "app/sdl/DesktopKeys.h"

namespace {

using ripen::app::ControllerKeys;
using ripen::app::DesktopKey;
using Kind = DesktopKey::Kind;

TEST(DesktopInputTest, KeysBecomeTheGamesKeyNamesTheBackKeyOrFullScreen) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    Kind kind;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_LEFT, KMOD_NONE, Kind::Named, "Left"},        {SDLK_KP_ENTER, KMOD_NONE, Kind::Named, "Enter"},
      {SDLK_ESCAPE, KMOD_NONE, Kind::Named, "Escape"},    {SDLK_AC_BACK, KMOD_NONE, Kind::DeviceBack, ""},
      {SDLK_TAB, KMOD_NONE, Kind::Named, "Tab"},          {SDLK_TAB, KMOD_LSHIFT, Kind::Named, "Shift+Tab"},
      {SDLK_q, KMOD_LCTRL, Kind::Named, "Ctrl+Q"},        {SDLK_q, KMOD_NONE, Kind::Named, "Q"},
      {SDLK_F1, KMOD_NONE, Kind::Named, "F1"},            {SDLK_SLASH, KMOD_RSHIFT, Kind::Named, "?"},
      {SDLK_SLASH, KMOD_NONE, Kind::Named, "/"},          {SDLK_F11, KMOD_NONE, Kind::FullScreen, ""},
      {SDLK_UNKNOWN, KMOD_NONE, Kind::Ignored, ""},
  };
  for (const Case& c : cases) {
    const DesktopKey key = DesktopKey::of(c.key, c.modifiers);
    EXPECT_EQ(key.kind, c.kind) << SDL_GetKeyName(c.key);
    EXPECT_EQ(key.name, c.name) << SDL_GetKeyName(c.key);
  }
}

TEST(DesktopInputTest, ControllerButtonsAndTheLeftStickAreTheKeyboardsKeys) {
  struct Button {
    SDL_GameControllerButton button;
    const char* key;
  };
  const Button buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
      {SDL_CONTROLLER_BUTTON_A, "Enter"},        {SDL_CONTROLLER_BUTTON_X, "Space"},
      {SDL_CONTROLLER_BUTTON_B, "Escape"},       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "B"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "W"}, {SDL_CONTROLLER_BUTTON_START, "F1"},
  };
  for (const Button& b : buttons) {
    ASSERT_NE(ControllerKeys::keyName(b.button), nullptr) << b.key;
    EXPECT_STREQ(ControllerKeys::keyName(b.button), b.key);
  }
  EXPECT_EQ(ControllerKeys::keyName(SDL_CONTROLLER_BUTTON_GUIDE), nullptr);

  EXPECT_STREQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_LEFTX, -30000), "Left");
  EXPECT_STREQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_LEFTX, 30000), "Right");
  EXPECT_STREQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_LEFTY, -30000), "Up");
  EXPECT_STREQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_LEFTY, 32767), "Down");
  EXPECT_EQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_LEFTX, ControllerKeys::kPushed), nullptr) << "resting";
  EXPECT_EQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_RIGHTX, 30000), nullptr);
  EXPECT_EQ(ControllerKeys::stickKeyName(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000), nullptr);
}

}  // namespace
#endif
