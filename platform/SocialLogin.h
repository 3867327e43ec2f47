#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceBinding.h"

namespace platform {

// A user of the social network as the service reports it. `id` is the service's profile id:
// outside data, to be checked before it names anything (a file, a key).
struct SocialProfile {
  std::string id;
  std::string userName;
};

// One page of the signed-in user's contacts, in the service's order.
struct ContactsPage {
  std::vector<SocialProfile> entries;
};

// What the social-login service reports. It calls these on its own thread, never on the main
// thread; a subscriber hands the work to the main thread itself.
class SocialLoginListener {
 public:
  virtual ~SocialLoginListener() = default;
  virtual void onLoginFinished(const SocialProfile& profile, bool autologin, const std::string& payload) = 0;
  virtual void onGetContactsFinished(const ContactsPage& page, const std::string& payload) = 0;
  virtual void onGetContactsFailed(const std::string& message, bool fromStart, const std::string& payload) = 0;
};

// The social-login service, for one provider (the studio's social network). Operations may be
// called from any thread. Every subscribed listener receives every report.
class SocialLogin {
 public:
  virtual ~SocialLogin() = default;

  // Once per process, before any other call.
  virtual void initialize() = 0;
  // Starts a login; the answer arrives as onLoginFinished (also when the login failed or was
  // cancelled: the profile is then the stored one, empty when nobody is logged in).
  virtual void logIn(const std::string& payload) = 0;
  virtual bool isLoggedIn() const = 0;
  virtual void logOut() = 0;
  // Opens the like flow for a page of the network.
  virtual void like(const std::string& pageId) = 0;
  // The profile of the logged-in user, if any.
  virtual std::optional<SocialProfile> storedProfile() const = 0;
  // Asks for the contacts; the answer arrives as onGetContactsFinished or onGetContactsFailed.
  virtual void requestContacts(bool fromStart, const std::string& payload) = 0;
  // The service's own key-value store.
  virtual std::optional<std::string> storedValue(const std::string& key) const = 0;

  // A listener receives reports until it is unsubscribed; the service keeps it alive while it
  // may still call it.
  virtual void subscribe(std::shared_ptr<SocialLoginListener> listener) = 0;
  virtual void unsubscribe(const std::shared_ptr<SocialLoginListener>& listener) = 0;

  // The bound service (the app binds its own; tests bind theirs), or null.
  using Binding = ServiceBinding<SocialLogin>;
  static SocialLogin* current() { return Binding::bound(); }
};

}  // namespace platform
