#pragma once

#include <map>
#include <string>

namespace platform {

// One push message: who sent it and its data, key to text.
struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

}  // namespace platform
