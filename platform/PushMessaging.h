#pragma once

#include <functional>
#include <string>

#include "platform/PushMessage.h"
#include "platform/ServiceBinding.h"

namespace platform {

// Push messaging: the install's registration token and the messages sent to it. The handlers
// are called on the service's own thread, never on the main thread; setting one replaces the
// previous one.
class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  using Binding = ServiceBinding<PushMessaging>;

  virtual ~PushMessaging() = default;

  // Called with the registration token soon after it is set.
  virtual void setTokenReceivedHandler(TokenHandler handler) = 0;
  virtual void setMessageReceivedHandler(MessageHandler handler) = 0;

  // The bound service; with none bound, one that hands out a token for the run and receives
  // no messages.
  static PushMessaging& current();
};

}  // namespace platform
