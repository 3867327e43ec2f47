#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AppServices.h"

namespace platform {

// The desktop's check: the configuration address of the build settings must name a readable
// source (empty: the services are switched off; neither an absolute file path nor an http or
// https address: invalid) and the HTTP client must start. Each check answers on a thread of
// its own, joined when the service goes.
class LocalAppServices final : public AppServices {
 public:
  explicit LocalAppServices(std::string configAddress);
  ~LocalAppServices() override;
  LocalAppServices(const LocalAppServices&) = delete;
  LocalAppServices& operator=(const LocalAppServices&) = delete;

  void checkAndFixDependencies(Continuation continuation) override;
  // Returns once every check asked for so far has answered and its continuation returned.
  void waitForAnswers();

  static DependencyStatus check(const std::string& configAddress);

 private:
  std::string configAddress_;
  std::mutex mutex_;
  std::vector<std::thread> checks_;
};

}  // namespace platform
