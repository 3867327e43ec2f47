#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/SocialLogin.h"
#include "platform/WorkerThread.h"

namespace platform {

// The desktop's social login: a local account (a profile and its contacts page, read from a
// file that ships with the game) and a thread of its own on which every report is made. A
// login succeeds, fails or is cancelled as set (it succeeds unless told otherwise); the login
// lasts for the run. A successful contacts request keeps the page in the service's key-value
// store under "ContactsJson", so a later failed request still finds the last page. A like opens
// the studio's page, given at construction, through the bound UrlOpener.
class LocalSocialLogin final : public SocialLogin {
 public:
  enum class Outcome { Succeed, Fail, Cancel };

  struct Account {
    SocialProfile profile;
    ContactsPage contacts;
  };

  LocalSocialLogin(Account account, std::string pageAddress);
  ~LocalSocialLogin() override;
  LocalSocialLogin(const LocalSocialLogin&) = delete;
  LocalSocialLogin& operator=(const LocalSocialLogin&) = delete;

  // The account of a file {"profile": {"id": ..., "name": ...}, "contacts": {"data": [...]}};
  // nothing, with the reason in `error`, when it cannot be read.
  static std::optional<Account> readAccount(const std::filesystem::path& file, std::string& error);
  // The account file that ships with the game (assets/social/local-account.json).
  static std::filesystem::path shippedAccountFile();

  void initialize() override;
  void logIn(const std::string& payload) override;
  bool isLoggedIn() const override;
  void logOut() override;
  void like(const std::string& pageId) override;
  std::optional<SocialProfile> storedProfile() const override;
  void requestContacts(bool fromStart, const std::string& payload) override;
  std::optional<std::string> storedValue(const std::string& key) const override;
  void subscribe(std::shared_ptr<SocialLoginListener> listener) override;
  void unsubscribe(const std::shared_ptr<SocialLoginListener>& listener) override;

  void setLoginOutcome(Outcome outcome);
  void setContactsFail(bool fail);
  // Blocks until the service's thread has made every report asked for before the call.
  void drain();

 private:
  void finishLogin(const std::string& payload);
  void answerContacts(bool fromStart, const std::string& payload);
  std::vector<std::shared_ptr<SocialLoginListener>> listeners() const;

  const Account account_;
  const std::string pageAddress_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SocialLoginListener>> listeners_;
  std::map<std::string, std::string> store_;
  Outcome outcome_ = Outcome::Succeed;
  bool contactsFail_ = false;
  bool loggedIn_ = false;
  WorkerThread worker_;  // last: starts after every other member exists
};

}  // namespace platform
