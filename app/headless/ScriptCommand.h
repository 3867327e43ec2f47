#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// One line of a headless script as a plain record (docs/headless-script.md).
struct ScriptCommand {
  enum class Kind {
    Frames,      // count
    Wait,        // seconds
    PointerDown,  // x, y, units, finger
    PointerMove,
    PointerUp,
    Tap,         // down, one frame, up
    Drag,        // seconds, points, units, finger
    Key,         // text = key name
    Click,       // path
    Toggle,      // path, on
    Back,
    Pause,
    Resume,
    Quit,
    Screenshot,  // text = file
    DumpTree,    // path (empty: the whole world)
    DumpLabel,   // path
    DumpAnimator,  // path
    DumpLog,
    DumpBoard,
    DumpNext,
    DumpRecords,
    DumpCoins,
    DumpScreens,
    DumpScore,
    DumpFocus,
    DumpEvents,
    DumpStats,
    DumpNotifications,
    Clock,       // text = the local date and time
    DumpConfig,
    DumpAnalytics,
    DumpAchievements,
    ConfigSucceed,  // text = the JSON answer
    ConfigFail,     // text = why
    ConfigHang,
    Push,        // path = sender, text = the message text
    Ads,         // text = load, nofill, fail, finish, close or expire
    DumpAds,
    DumpWallet,
    SocialLogin,     // text = succeed, fail or cancel
    SocialContacts,  // text = succeed or fail
    SocialPictures,  // text = shipped, serve (path = the PNG file), 404, garbage, no-address or hang
    DumpPanel,
    SignIn,      // text = the outcome of the next and later sign-ins: succeed, fail or cancel
    DumpProvider,
    Echo,        // text
    DumpClipboard,
    DumpDaily,
  };
  enum class Units { Screen, World };
  struct Point {
    float x = 0;
    float y = 0;
  };

  Kind kind = Kind::Frames;
  int line = 0;
  int count = 0;
  float seconds = 0;
  float x = 0;
  float y = 0;
  Units units = Units::Screen;
  int finger = 0;
  bool on = false;
  std::vector<Point> points;  // a drag's path
  std::string path;
  std::string text;
  std::string source;  // the line as written, without its comment
};

}  // namespace ripen::app
