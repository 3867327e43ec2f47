/*
 * Judges whether the app services can run from the configuration address, on a new thread for each
 * request, and hands the status to the caller's continuation on that thread. The threads stay in
 * checks_ under mutex_ until waitForAnswers joins them, which the destructor does too.
 */
#include "platform/LocalAppServices.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log/Debug.h"
#include "platform/ConfigAddress.h"
#include "platform/HttpConfigSource.h"

namespace platform {

LocalAppServices::LocalAppServices(std::string configAddress) : configAddress_(std::move(configAddress)) {}

LocalAppServices::~LocalAppServices() { waitForAnswers(); }

void LocalAppServices::waitForAnswers() {
  std::lock_guard lock(mutex_);
  for (std::thread& check : checks_) check.join();
  checks_.clear();
}

AppServices::DependencyStatus LocalAppServices::check(const std::string& configAddress) {
  if (configAddress.empty()) return DependencyStatus::UnavailableDisabled;
  const ConfigAddress address = ConfigAddress::parse(configAddress);
  if (address.kind == ConfigAddress::Kind::Invalid) return DependencyStatus::UnavailableInvalid;
  // The client is tried only for an Http address; another valid kind is Available without it.
  if (address.kind == ConfigAddress::Kind::Http && !HttpConfigSource::clientStarts()) {
    return DependencyStatus::UnavailableOther;
  }
  return DependencyStatus::Available;
}

void LocalAppServices::checkAndFixDependencies(Continuation continuation) {
  std::lock_guard lock(mutex_);
  checks_.emplace_back([address = configAddress_, continuation = std::move(continuation)] {
    // An exception that leaves a std::thread's function ends the process, so one derived from
    // std::exception is logged here instead.
    try {
      continuation(check(address));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("App services: the answer's continuation failed: ") + e.what());
    }
  });
}

}  // namespace platform
