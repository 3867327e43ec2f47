#pragma once

#include <string_view>

namespace platform {

// Opens a web address in the desktop's browser. Only http and https addresses are opened;
// anything else is refused with a log line. The game reaches the bound opener through
// current(); with none bound (headless runs, tests) it is a LoggingUrlOpener, which only logs.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // True when the address was handed on; it returns at once, without waiting for the browser.
  bool OpenURL(std::string_view url);

  // An absolute http or https address without blanks or control characters.
  static bool isWebAddress(std::string_view url);

  // Binds an opener the caller keeps alive; null unbinds.
  static void Use(UrlOpener* opener);
  static UrlOpener& current();

  // Binds an opener for its lifetime and then restores the previous binding.
  class Scope {
   public:
    explicit Scope(UrlOpener& opener);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    UrlOpener* previous_;
  };

 protected:
  virtual bool open(std::string_view url) = 0;
};

}  // namespace platform
