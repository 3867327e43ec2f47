/*
 * Stands in for the social-login service in tests. The calls initialize, logIn, logOut and like
 * are written down as text, in order, for the test to compare. Queries about the login answer from
 * a profile the test sets; logIn leaves it alone and logOut clears it. reportLoginFinished plays
 * the service's side by calling the subscribers from a separate thread.
 */
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SocialLogin.h"

namespace ripen::testing {

// A social-login service that records what it was asked and reports, when told to, from a
// thread of its own as a real one does.
class FakeSocialLogin final : public platform::SocialLogin {
 public:
  void initialize() override { record("initialize"); }
  void logIn(const std::string& payload) override { record("logIn(" + payload + ")"); }
  bool isLoggedIn() const override { return profile_.has_value(); }
  void logOut() override {
    record("logOut");
    profile_.reset();
  }
  void like(const std::string& pageId) override { record("like(" + pageId + ")"); }
  std::optional<platform::SocialProfile> storedProfile() const override { return profile_; }
  // Neither recorded nor answered: no contacts report follows.
  void requestContacts(bool, const std::string&) override {}
  std::optional<std::string> storedValue(const std::string&) const override { return std::nullopt; }

  void subscribe(std::shared_ptr<platform::SocialLoginListener> listener) override {
    std::lock_guard guard(mutex_);
    listeners_.push_back(std::move(listener));
  }
  void unsubscribe(const std::shared_ptr<platform::SocialLoginListener>& listener) override {
    std::lock_guard guard(mutex_);
    // Compares pointers, so the very listener that was subscribed must be passed.
    std::erase(listeners_, listener);
  }

  void setProfile(std::optional<platform::SocialProfile> profile) { profile_ = std::move(profile); }

  // Reports a finished login to every subscriber from another thread, and waits for it.
  void reportLoginFinished(const platform::SocialProfile& profile) {
    // Joined at once, so the callbacks have returned before the test goes on.
    std::thread([this, profile] {
      std::vector<std::shared_ptr<platform::SocialLoginListener>> listeners;
      {
        std::lock_guard guard(mutex_);
        // Copied so that the callbacks run without the lock: a listener may then subscribe or
        // unsubscribe without deadlock, and the copies keep it alive meanwhile.
        listeners = listeners_;
      }
      for (const auto& listener : listeners) listener->onLoginFinished(profile, false, "");
    }).join();
  }

  std::vector<std::string> calls() const {
    std::lock_guard guard(mutex_);
    return calls_;
  }
  std::size_t subscribers() const {
    std::lock_guard guard(mutex_);
    return listeners_.size();
  }

 private:
  void record(std::string call) {
    std::lock_guard guard(mutex_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::shared_ptr<platform::SocialLoginListener>> listeners_;
  // Outside the mutex, so it is to be set and read from the test's own thread.
  std::optional<platform::SocialProfile> profile_;
};

}  // namespace ripen::testing
