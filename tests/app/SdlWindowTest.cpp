// The window on a private Xvfb display: what arrives while it waits reaches the poll that
// follows the wait, so the frame after a wake sees its input.
#include "app/sdl/SdlWindow.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/EnvironmentGuard.h"

namespace {

using ripen::app::ScreenPoint;
using ripen::app::SdlWindow;

// An Xvfb server on a free display for the test's lifetime; display() is empty when none
// could be started.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int number[2];
    if (pipe(number) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(number[0]);
      const std::string fd = std::to_string(number[1]);
      freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(number[1]);
    std::string digits;
    pollfd ready{number[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10'000) == 1 && read(number[0], &c, 1) == 1 && c != '\n') digits += c;
    close(number[0]);
    if (!digits.empty()) display_ = ":" + digits;
  }
  ~PrivateDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct KeySink final : ripen::app::FrontEnd::Events {
  void pointerDown(int, ScreenPoint) override {}
  void pointerMove(int, ScreenPoint) override {}
  void pointerUp(int, ScreenPoint) override {}
  void backKey() override {}
  void keyDown(const std::string& key) override { keys.push_back(key); }
  void applicationPause(bool) override {}
  void quitRequested() override {}

  std::vector<std::string> keys;
};

void pushKeyDown(SDL_Keycode key) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

TEST(SdlWindowTest, AKeyThatEndsAWaitReachesThePollAfterIt) {
  PrivateDisplay server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
  EnvironmentGuard environment;
  environment.set("DISPLAY", server.display());
  environment.set("SDL_VIDEODRIVER", "x11");
  std::string error;
  auto window = SdlWindow::open("test", 100, 100, error);
  ASSERT_NE(window, nullptr) << error;
  KeySink sink;
  // The window's own events (shown, exposed, focus) first, so the wait below really waits.
  for (int i = 0; i < 20; ++i) {
    window->pollEvents(sink);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread device([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pushKeyDown(SDLK_LEFT);
  });
  window->waitForEvents(5);
  window->pollEvents(sink);
  device.join();
  EXPECT_EQ(sink.keys, std::vector<std::string>{"Left"});
}

// A window on a private display, its own first events taken.
class OpenWindow {
 public:
  OpenWindow() {
    if (server.display().empty()) return;
    environment.set("DISPLAY", server.display());
    environment.set("SDL_VIDEODRIVER", "x11");
    std::string error;
    window = SdlWindow::open("test", 100, 100, error);
    EXPECT_NE(window, nullptr) << error;
    settle();
  }
  void settle() {
    for (int i = 0; i < 20 && window; ++i) {
      window->pollEvents(sink);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  PrivateDisplay server;
  EnvironmentGuard environment;
  std::unique_ptr<SdlWindow> window;
  KeySink sink;
};

void pushController(Uint32 type, Uint8 button, Uint8 axis = 0, Sint16 value = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  if (type == SDL_CONTROLLERAXISMOTION) {
    event.caxis.axis = axis;
    event.caxis.value = value;
  } else {
    event.cbutton.button = button;
  }
  SDL_PushEvent(&event);
}

TEST(SdlWindowTest, ControllerButtonsAndPushesOfTheStickArriveAsTheKeyboardsKeys) {
  OpenWindow open;
  if (!open.window) GTEST_SKIP() << "no Xvfb to open a window on";
  open.sink.keys.clear();
  pushController(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  pushController(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  pushController(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE);
  pushController(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  // A push, held (no second key), back a little (still held), back to rest, and again.
  for (const int x : {-30000, -31000, -12000, 0, -30000}) {
    pushController(SDL_CONTROLLERAXISMOTION, 0, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
  }
  pushController(SDL_CONTROLLERAXISMOTION, 0, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  open.window->pollEvents(open.sink);
  EXPECT_EQ(open.sink.keys, (std::vector<std::string>{"Enter", "B", "Left", "Left", "Down"}));
}

TEST(SdlWindowTest, CtrlQIsAQuitKeyAndF11TogglesFullScreenInTheWindow) {
  OpenWindow open;
  if (!open.window) GTEST_SKIP() << "no Xvfb to open a window on";
  open.sink.keys.clear();
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_q;
  event.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&event);
  pushKeyDown(SDLK_F11);
  open.window->pollEvents(open.sink);
  EXPECT_EQ(open.sink.keys, std::vector<std::string>{"Ctrl+Q"}) << "F11 stays with the window";
  EXPECT_TRUE(open.window->fullScreen());
  EXPECT_TRUE(open.window->geometry().fullScreen);
  EXPECT_EQ(open.window->geometry().width, 100) << "the size kept is the window's, not the screen's";
  pushKeyDown(SDLK_F11);
  open.window->pollEvents(open.sink);
  EXPECT_FALSE(open.window->fullScreen());
}

}  // namespace
