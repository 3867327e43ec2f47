#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// The keys of a desktop keyboard, for one run (World::runState). Front ends and scripts
// report a key press by name ("Left", "Right", "Up", "Down", "Space", "R", "Enter", "B", "W";
// the window reports other keys by their SDL names, "A", "F1", ...); like the back key, a press
// is seen for the whole of the next frame to begin (GetKeyDown) and not after it. Main thread only.
class Keyboard {
 public:
  static Keyboard& of(World& world);

  void press(std::string_view key);
  // Whether the key was pressed before the frame in progress began (and after the frame
  // before it began), and no reader of this frame has taken it.
  bool GetKeyDown(std::string_view key) const;
  // GetKeyDown, and the press is taken: later readers of the frame no longer see it (so a key
  // that pressed a button of a popup does not also play on behind it).
  bool take(std::string_view key);
  // Whether any key was pressed then.
  bool anyKeyDown() const;

 private:
  struct Press {
    std::string key;
    std::int64_t frame;  // the frame count when it was pressed
    bool taken = false;
  };

  // The frame count of the presses the frame in progress sees.
  std::int64_t seenInFrame() const;

  World* world_ = nullptr;
  std::vector<Press> presses_;
};

}  // namespace engine
