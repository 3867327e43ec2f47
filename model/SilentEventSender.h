/*
 * An event sender that drops whatever it is given, with one shared instance created on first use.
 */
#pragma once

#include "model/EventSender.h"

namespace Quillmoor::Ripened {

class SilentEventSender : public EventSender {
 public:
  static SilentEventSender& shared() {
    static SilentEventSender sender;
    return sender;
  }
  void send(const std::string&, const engine::Arguments&) override {}
};

}  // namespace Quillmoor::Ripened
