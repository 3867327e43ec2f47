/*
 * Tests LocalSocialLogin, which acts as a social network with one given account and answers logins
 * and contact requests on its own thread. A test subscribes a recording listener, sets how the
 * answers turn out, makes its requests and calls drain() before comparing the recorded lines.
 * Contacts need a login first and are also kept as JSON in a store, which is read back separately.
 * The last tests cover the page that like() opens and the account file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ContactsJson.h"
#include "platform/LocalSocialLogin.h"
#include "platform/UrlOpener.h"

namespace {

using platform::LocalSocialLogin;
using Outcome = LocalSocialLogin::Outcome;

// Writes down every report, with the thread it came on.
class Reports final : public platform::SocialLoginListener {
 public:
  void onLoginFinished(const platform::SocialProfile& profile, bool, const std::string&) override {
    add("login " + profile.id);
  }
  void onGetContactsFinished(const platform::ContactsPage& page, const std::string&) override {
    add("contacts " + std::to_string(page.entries.size()));
  }
  void onGetContactsFailed(const std::string& message, bool, const std::string&) override { add("failed " + message); }

  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool allOffTheMainThread() {
    std::lock_guard lock(mutex_);
    return offMain_;
  }

 private:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    // Once false it stays false, so a single report on the main thread fails the check.
    offMain_ = offMain_ && std::this_thread::get_id() != main_;
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
  // Taken at construction, so a Reports has to be created on the test's own thread.
  std::thread::id main_ = std::this_thread::get_id();
  bool offMain_ = true;
};

class Opened final : public platform::UrlOpener {
 public:
  std::vector<std::string> urls;

 protected:
  // Keeps the address and reports success without opening anything.
  bool open(std::string_view url) override {
    urls.emplace_back(url);
    return true;
  }
};

LocalSocialLogin::Account account() {
  return {{"1000001", "Robin"}, {{{"1000002", "Mara"}, {"1000003", "Tobin"}}}};
}

TEST(LocalSocialLoginTest, ALoginEndsAsSetAndIsReportedOnTheServicesThread) {
  // Fail and Cancel give the same line, since Reports writes down just the profile's id and that
  // is empty without a login.
  const struct {
    Outcome outcome;
    bool loggedIn;
    const char* report;
  } cases[] = {{Outcome::Succeed, true, "login 1000001"}, {Outcome::Fail, false, "login "}, {Outcome::Cancel, false, "login "}};
  for (const auto& c : cases) {
    LocalSocialLogin service(account(), "https://example.org/studio");
    auto reports = std::make_shared<Reports>();
    service.subscribe(reports);
    service.setLoginOutcome(c.outcome);
    service.logIn("");
    // The login is answered on another thread, so isLoggedIn() can be relied on after this and not
    // before.
    service.drain();
    EXPECT_EQ(service.isLoggedIn(), c.loggedIn) << c.report;
    EXPECT_EQ(reports->lines(), std::vector<std::string>{c.report});
    EXPECT_TRUE(reports->allOffTheMainThread());
    EXPECT_EQ(service.storedProfile().has_value(), c.loggedIn);
  }
}

TEST(LocalSocialLoginTest, ContactsAreKeptInTheStoreSoALaterFailureStillFindsThem) {
  LocalSocialLogin service(account(), "https://example.org/studio");
  auto reports = std::make_shared<Reports>();
  service.subscribe(reports);
  service.requestContacts(true, "");  // nobody logged in yet
  // Requests are answered in the order they were made: the one before the login fails and the one
  // after it gets both contacts, with no drain() in between.
  service.logIn("");
  service.requestContacts(true, "");
  service.drain();  // the setting below is for the answers given after it
  service.setContactsFail(true);
  service.requestContacts(true, "");
  service.drain();
  EXPECT_EQ(reports->lines(), (std::vector<std::string>{"failed nobody is logged in", "login 1000001", "contacts 2",
                                                        "failed the contacts could not be fetched"}));
  // Read after the failed request: the earlier success filled the store, and the failure must
  // neither clear nor overwrite it.
  const auto stored = service.storedValue(platform::ContactsJson::kStoreKey);
  ASSERT_TRUE(stored);
  std::string error;
  const auto page = platform::ContactsJson::read(*stored, error);
  ASSERT_TRUE(page) << error;
  ASSERT_EQ(page->entries.size(), 2u);
  EXPECT_EQ(page->entries[1].id, "1000003");
  EXPECT_EQ(page->entries[1].userName, "Tobin");
  service.unsubscribe(reports);
  service.logOut();
  EXPECT_FALSE(service.isLoggedIn());
}

TEST(LocalSocialLoginTest, ALikeOpensTheStudiosPage) {
  Opened opened;
  // Sends opened addresses to `opened` while in scope. Declared after it, so the binding ends
  // before the object does.
  platform::UrlOpener::Scope bound(opened);
  LocalSocialLogin service(account(), "https://example.org/studio");
  // The address opened is the one given to the constructor; the argument does not appear in it.
  service.like("studio");
  EXPECT_EQ(opened.urls, std::vector<std::string>{"https://example.org/studio"});
}

TEST(LocalSocialLoginTest, TheAccountThatShipsWithTheGameReads) {
  std::string error;
  const auto shipped = LocalSocialLogin::readAccount(LocalSocialLogin::shippedAccountFile(), error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_FALSE(shipped->profile.id.empty());
  EXPECT_FALSE(shipped->profile.userName.empty());
  // A lower bound, so contacts can be added to the shipped file without changing the test.
  EXPECT_GE(shipped->contacts.entries.size(), 5u);
  // A file that is not there yields no account and puts the reason into `error`.
  EXPECT_FALSE(LocalSocialLogin::readAccount("/nonexistent/account.json", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
