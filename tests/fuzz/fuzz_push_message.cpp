// Any file found in the push inbox: the message reader returns a message with a sender or a
// reason, never a crash or hang.
#include <cstdlib>
#include <string>

#include "platform/PushInbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto message = platform::PushInbox::decode(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!message && error.empty()) std::abort();
  if (message && platform::PushInbox::decode(platform::PushInbox::encode(*message), error)->from != message->from) {
    std::abort();
  }
  return 0;
}
