#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/time/AsyncResult.h"
#include "platform/RemoteConfigValue.h"
#include "platform/ServiceBinding.h"

namespace platform {

// Remote configuration: defaults, one fetch of the remote values, and their activation.
// Every operation may be called from any thread.
class RemoteConfig {
 public:
  using Defaults = std::map<std::string, std::int32_t, std::less<>>;
  using Binding = ServiceBinding<RemoteConfig>;

  virtual ~RemoteConfig() = default;

  // Values read before any fetched value is active are these.
  virtual void setDefaults(const Defaults& defaults) = 0;
  // Starts a fetch; the result becomes true when values were fetched, false when the fetch
  // failed (logged). It never blocks the caller.
  virtual engine::AsyncResult<bool> fetch() = 0;
  // Makes the last fetched values the ones read; true when there were any.
  virtual engine::AsyncResult<bool> activate() = 0;
  virtual RemoteConfigValue getValue(std::string_view key) const = 0;

  // The bound service; with none bound, one without a source, whose fetch fails at once.
  static RemoteConfig& current();
};

}  // namespace platform
