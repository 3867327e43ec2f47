#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "engine/core/HandlerTable.h"
#include "model/EventSender.h"

namespace Quillmoor::Ripened {

// Boxes the arguments of the model's events and hands them to an EventSender. The argument
// lists are kept for reuse, one per depth of nested sends: a listener may call back into the
// model while an outer list is still being delivered. A deque keeps them in place.
class ModelEvents {
 public:
  explicit ModelEvents(EventSender& sender) : sender_(&sender) {}
  ModelEvents(const ModelEvents&) = delete;
  ModelEvents& operator=(const ModelEvents&) = delete;

  // The sender is not owned; it must outlive its use.
  void setSender(EventSender& sender) { sender_ = &sender; }

  template <class... Args>
  void send(const std::string& eventName, Args&&... args) {
    if (depth_ == argumentLists_.size()) argumentLists_.emplace_back();
    engine::Arguments& boxed = argumentLists_[depth_++];
    struct Delivered {
      ModelEvents& events;
      engine::Arguments& boxed;
      ~Delivered() {
        boxed.clear();
        --events.depth_;
      }
    } delivered{*this, boxed};
    (boxed.emplace_back(std::forward<Args>(args)), ...);
    sender_->send(eventName, boxed);
  }

 private:
  EventSender* sender_;
  std::deque<engine::Arguments> argumentLists_;
  std::size_t depth_ = 0;
};

}  // namespace Quillmoor::Ripened
