/*
 * Logins and contact requests run as tasks on one worker thread, while logging out, liking,
 * subscribing and the queries act at once on the calling thread. Each task settles its result
 * under the mutex, then reports to a copy of the listener list with the mutex released, so a
 * listener may call back into the service. The mutex guards the login flag, the scripted outcomes,
 * the key-value store and the listener list. The account never changes after construction, so it
 * is read without the lock.
 */
#include "platform/LocalSocialLogin.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "platform/AssetFolder.h"
#include "platform/ContactsJson.h"
#include "platform/UrlOpener.h"

namespace platform {

namespace {

// A file of exactly 65536 bytes is still read. The error text in readAccount names this limit, so
// the two change together.
constexpr std::size_t kMaxAccountBytes = 64 * 1024;

// When the size cannot be determined, file_size returns the largest possible value, so that
// failure is refused by the same comparison as an oversized file.
std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kMaxAccountBytes) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Reading through the buffer leaves the state of the file stream alone, so this catches a file
  // that did not open. An empty file gives an empty string, which readAccount then rejects as
  // JSON.
  if (!in && !in.eof()) return std::nullopt;
  return text.str();
}

// A failing listener is logged; the service's thread goes on.
void tell(const std::shared_ptr<SocialLoginListener>& listener, const std::function<void(SocialLoginListener&)>& report) {
  try {
    report(*listener);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("LocalSocialLogin: a listener failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("LocalSocialLogin: a listener failed");
  }
}

// A missing member and one of another type both give an empty string, so a profile without an id
// or name is still accepted.
std::string stringMember(const nlohmann::json& object, const char* name) {
  const auto member = object.find(name);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

LocalSocialLogin::LocalSocialLogin(Account account, std::string pageAddress)
    : account_(std::move(account)), pageAddress_(std::move(pageAddress)), worker_("LocalSocialLogin") {}

// Queued tasks capture this, so the worker is stopped while the members they use still exist.
LocalSocialLogin::~LocalSocialLogin() { worker_.stop(); }

std::filesystem::path LocalSocialLogin::shippedAccountFile() { return AssetFolder::root() / "social" / "local-account.json"; }

std::optional<LocalSocialLogin::Account> LocalSocialLogin::readAccount(const std::filesystem::path& file,
                                                                       std::string& error) {
  const auto text = readSmallFile(file);
  if (!text) {
    error = "cannot read " + file.string() + " (missing, not a file, or larger than 64 KiB)";
    return std::nullopt;
  }
  // With exceptions off, malformed text gives a discarded value. That is not an object, so both
  // iterators become end() and the test below returns before either is dereferenced.
  const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  const auto profile = document.is_object() ? document.find("profile") : document.end();
  const auto contacts = document.is_object() ? document.find("contacts") : document.end();
  if (document.is_discarded() || !document.is_object() || profile == document.end() || !profile->is_object() ||
      contacts == document.end()) {
    error = file.string() + " is not an account: it needs a \"profile\" object and \"contacts\"";
    return std::nullopt;
  }
  // ContactsJson takes text, so the parsed member is written out again. Its reason lands in error
  // and gets the file name in front.
  auto page = ContactsJson::read(contacts->dump(), error);
  if (!page) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  return Account{{stringMember(*profile, "id"), stringMember(*profile, "name")}, std::move(*page)};
}

void LocalSocialLogin::initialize() {}

void LocalSocialLogin::logIn(const std::string& payload) {
  // The payload is copied into the task because the caller's string may be gone when it runs.
  worker_.post([this, payload] { finishLogin(payload); });
}

bool LocalSocialLogin::isLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

// This does not pass through the worker's queue: a login still queued sets the flag again when it
// runs. Stored values are kept.
void LocalSocialLogin::logOut() {
  std::lock_guard lock(mutex_);
  loggedIn_ = false;
}

void LocalSocialLogin::like(const std::string& pageId) {
  engine::Debug::Log("LocalSocialLogin: like " + pageId);
  UrlOpener::current().OpenURL(pageAddress_);
}

std::optional<SocialProfile> LocalSocialLogin::storedProfile() const {
  std::lock_guard lock(mutex_);
  if (!loggedIn_) return std::nullopt;
  return account_.profile;
}

// The fromStart flag does not affect which contacts are sent; it is only handed back when the
// request fails.
void LocalSocialLogin::requestContacts(bool fromStart, const std::string& payload) {
  worker_.post([this, fromStart, payload] { answerContacts(fromStart, payload); });
}

std::optional<std::string> LocalSocialLogin::storedValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = store_.find(key);
  if (found == store_.end()) return std::nullopt;
  return found->second;
}

void LocalSocialLogin::subscribe(std::shared_ptr<SocialLoginListener> listener) {
  if (!listener) return;
  std::lock_guard lock(mutex_);
  // A listener subscribed twice is kept once, so it gets each report once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(std::move(listener));
}

// A report already under way works on its own copy of the list, so the listener can still be
// called after this returns.
void LocalSocialLogin::unsubscribe(const std::shared_ptr<SocialLoginListener>& listener) {
  std::lock_guard lock(mutex_);
  std::erase(listeners_, listener);
}

void LocalSocialLogin::setLoginOutcome(Outcome outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

void LocalSocialLogin::setContactsFail(bool fail) {
  std::lock_guard lock(mutex_);
  contactsFail_ = fail;
}

void LocalSocialLogin::drain() { worker_.drain(); }

void LocalSocialLogin::finishLogin(const std::string& payload) {
  Outcome outcome;
  SocialProfile profile;
  {
    std::lock_guard lock(mutex_);
    outcome = outcome_;
    if (outcome == Outcome::Succeed) loggedIn_ = true;
    // A failed or cancelled attempt does not end an earlier login: the account's profile is then
    // still reported. With nobody logged in, the profile stays default-constructed.
    if (loggedIn_) profile = account_.profile;
  }
  if (outcome == Outcome::Fail) engine::Debug::Log("LocalSocialLogin: the login failed");
  if (outcome == Outcome::Cancel) engine::Debug::Log("LocalSocialLogin: the login was cancelled");
  for (const auto& listener : listeners()) {
    // Success, failure and cancellation make the same call, so a listener can tell them apart only
    // by the profile.
    tell(listener, [&](SocialLoginListener& l) { l.onLoginFinished(profile, false, payload); });
  }
}

void LocalSocialLogin::answerContacts(bool fromStart, const std::string& payload) {
  // Empty means success, so each failure branch must set a non-empty text.
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (!loggedIn_) {
      failure = "nobody is logged in";
    } else if (contactsFail_) {
      failure = "the contacts could not be fetched";
    } else {
      // The page is stored before the listeners are told, so one that calls storedValue from its
      // callback finds it.
      store_[ContactsJson::kStoreKey] = ContactsJson::write(account_.contacts);
    }
  }
  for (const auto& listener : listeners()) {
    tell(listener, [&](SocialLoginListener& l) {
      if (failure.empty()) {
        l.onGetContactsFinished(account_.contacts, payload);
      } else {
        l.onGetContactsFailed(failure, fromStart, payload);
      }
    });
  }
}

// Returning a copy lets callbacks run without the mutex, which is not recursive, and the shared
// pointers keep the listeners alive meanwhile.
std::vector<std::shared_ptr<SocialLoginListener>> LocalSocialLogin::listeners() const {
  std::lock_guard lock(mutex_);
  return listeners_;
}

}  // namespace platform
