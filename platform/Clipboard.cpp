#include "platform/Clipboard.h"

#include <atomic>

#include "platform/MemoryClipboard.h"

namespace platform {

namespace {

std::atomic<Clipboard*>& bound() {
  static std::atomic<Clipboard*> clipboard{nullptr};
  return clipboard;
}

}  // namespace

void Clipboard::Use(Clipboard* clipboard) { bound().store(clipboard); }

Clipboard& Clipboard::current() {
  static MemoryClipboard fallback;
  Clipboard* clipboard = bound().load();
  return clipboard ? *clipboard : fallback;
}

Clipboard::Scope::Scope(Clipboard& clipboard) : previous_(bound().exchange(&clipboard)) {}

Clipboard::Scope::~Scope() { bound().store(previous_); }

}  // namespace platform
