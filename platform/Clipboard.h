#pragma once

#include <string_view>

namespace platform {

// The desktop's clipboard, for text the player copies to share. The game reaches the bound
// clipboard through current(); with none bound (headless runs, tests, the terminal) it is a
// MemoryClipboard of the process, which keeps the text for a dump and logs it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Puts the text on the clipboard; false, with a log line, when it could not.
  virtual bool setText(std::string_view text) = 0;

  // Binds a clipboard the caller keeps alive; null unbinds.
  static void Use(Clipboard* clipboard);
  static Clipboard& current();

  // Binds a clipboard for its lifetime and then restores the previous binding.
  class Scope {
   public:
    explicit Scope(Clipboard& clipboard);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Clipboard* previous_;
  };
};

}  // namespace platform
