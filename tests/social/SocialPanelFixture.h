/*
 * Builds the login, the graph service, the engine and the panel in the order they depend on each
 * other, and takes them down in reverse. A test sets the server's replies, starts an action and
 * runs settle(), which steps frames until no work is left. The server answers on its own thread,
 * so both replies sit behind a mutex. The cache folder, the preferences and the server's counts
 * live as long as the fixture and carry over when a test calls open() again.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "achievements/CtrlSocial.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Routines.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "platform/LocalSocialLogin.h"
#include "platform/SocialGraph.h"
#include "social/CtrlUiPanelFb.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"
#include "ui/LanguageManager.h"

// A social panel built by hand in an engine of its own, with the real local social login (an
// account of `contacts` friends), a graph service on 127.0.0.1 whose two answers the test sets,
// a picture cache in a fresh folder and an in-memory preference store.
class SocialPanelFixture : public ::testing::Test {
 protected:
  using Reply = LoopbackHttpServer::Reply;
  using Panel = Quillmoor::Ripened::CtrlUiPanelFb;
  using FbPanel = Panel::FbPanel;

  static constexpr std::size_t kMaxPictureBytes = 64 * 1024;

  void open(std::size_t contacts = 5, std::string playerId = "1000001") {
    // Lets a test open again with another account: what an earlier call built goes first, and on
    // the first call there is nothing to reset.
    TearDown();
    platform::LocalSocialLogin::Account account{{std::move(playerId), "Robin"}, {}};
    for (std::size_t i = 0; i < contacts; ++i) {
      account.contacts.entries.push_back({"friend" + std::to_string(i + 1), "Friend " + std::to_string(i + 1)});
    }
    login_ = std::make_unique<platform::LocalSocialLogin>(std::move(account), "https://example.org/studio");
    // Bound before the panel is built, so that the panel finds this login. The scope refers to the
    // login, so it has to end first.
    loginBound_.emplace(*login_);
    graph_ = std::make_unique<platform::SocialGraph>(platform::SocialGraph::Settings{
        server_.url("/graph"), cache_.path(), std::chrono::milliseconds(300), 4096, kMaxPictureBytes});
    graphBound_.emplace(*graph_);
    engine_ = std::make_unique<engine::Engine>();
    Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English);
    build();
    frames(1);
  }

  // The engine goes first: its panel unsubscribes from the service it found.
  void TearDown() override {
    engine_.reset();
    // Each binding ends before the service it refers to.
    graphBound_.reset();
    graph_.reset();
    loginBound_.reset();
    login_.reset();
  }

  // What the server answers: the description names "/pic/<id>.png" unless set otherwise.
  void describeWith(Reply reply) { set(descriptionReply_, std::move(reply)); }
  void answerPictureWith(Reply reply) { set(pictureReply_, std::move(reply)); }
  // The server counts a request before it chooses the reply, so a picture that fails or hangs
  // counts as well.
  int pictureRequests(const std::string& id) const { return server_.requests("/pic/" + id + ".png"); }
  int requests() const { return server_.requests(); }
  std::string pictureUrl(const std::string& id) const { return server_.url("/pic/" + id + ".png"); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_->step(1.0f / 60);
  }

  // Frames until the service's reports have arrived and every picture routine has ended.
  void settle() {
    // At most 600 rounds: 10 s of engine time, but with the 2 ms sleeps at least 1.2 s of real
    // time, which gives the server's thread room to answer.
    for (int i = 0; i < 600; ++i) {
      login_->drain();
      frames(1);
      // All three must be idle at once: a request can be over while its report still waits in the
      // dispatcher, and a routine can have frames left to run after that.
      if (engine::Routines::of(engine_->world()).size() == 0 && engine_->dispatcher().empty() && graph_->busy() == 0) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Not fatal: the test goes on, and its own checks then run against an unsettled panel.
    ADD_FAILURE() << "the panel did not settle";
  }

  void logIn() {
    login_->logIn("");
    settle();
  }

  // Runs the picture routine of `id` into `slot` to its end.
  void fetchPicture(const std::string& id, engine::ComponentRef<engine::RawImage> slot) {
    engine::Routines::Start(*panel, panel->getFBPicture(id, slot));
    settle();
  }

  // The edge of the slot's picture ("none" without one).
  static std::string shown(const engine::ComponentRef<engine::RawImage>& slot) {
    const engine::RawImage* image = slot.get();
    if (!image || !image->texture() || image->texture()->empty()) return "none";
    return std::to_string(image->texture()->width()) + "x" + std::to_string(image->texture()->height());
  }

  std::size_t friendsShown() const {
    std::size_t count = 0;
    for (const auto& slot : panel->friendImages()) count += shown(slot) != "none";
    return count;
  }

  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  // Declared after the store it binds, so that it is destroyed before it.
  engine::PlayerPrefs::Scope prefs_{*store_};
  TempFolder cache_;
  // Set by build() and gone with the engine, so not valid between TearDown() and the next open().
  Panel* panel = nullptr;
  std::unique_ptr<platform::LocalSocialLogin> login_;

 private:
  void set(Reply& slot, Reply reply) {
    std::lock_guard lock(mutex_);
    slot = std::move(reply);
  }

  // Runs on the server's thread. A picture path gets the same reply whatever its id; any other
  // path is taken for a description. In "/graph/v2.1/1000001/picture?..." the prefix is 12
  // characters long and the next slash is at 19, so the id is the 7 characters between them.
  Reply route(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (path.rfind("/pic/", 0) == 0) return pictureReply_;
    // Only the body is compared: with the marker text, a status, delay or hang set beside it is
    // not used.
    if (descriptionReply_.body != kNamedPicture) return descriptionReply_;
    // "/graph/v2.1/<id>/picture?..."
    const std::string id = path.substr(12, path.find('/', 12) - 12);
    return {200, R"({"data": {"url": ")" + server_.url("/pic/" + id + ".png") + R"("}})"};
  }

  engine::RawImage* slot(engine::GameObject& parent, const std::string& name) {
    return &engine_->world().CreateObject(name, &parent).AddComponent<engine::RawImage>();
  }

  template <class T>
  T* labelled(engine::GameObject& parent, const std::string& name) {
    return &engine_->world().CreateObject(name, &parent).AddComponent<T>();
  }

  void build() {
    engine::World& world = engine_->world();
    Quillmoor::Ripened::CtrlSocial::Instance();
    engine::GameObject& root = world.CreateObject("SocialPanel");
    panel = &root.AddComponent<Panel>();
    engine::GameObject& shownPanel = world.CreateObject("PanelFB", &root);
    panel->panelFB = &shownPanel;
    panel->fbButton = labelled<engine::Button>(shownPanel, "MainButton");
    panel->fbButtonTextTitle = labelled<Quillmoor::Ripened::TextI18N>(panel->fbButton.get()->gameObject(), "Label");
    panel->fbTextDesc = labelled<Quillmoor::Ripened::TextI18N>(shownPanel, "Description");
    panel->fbRewardButton = &labelled<engine::Button>(shownPanel, "ClaimButton")->gameObject();
    panel->fbRewardButtonImage = &world.CreateObject("RewardStar", &shownPanel);
    engine::GameObject& details = world.CreateObject("UserDetails", &shownPanel);
    panel->goUserDetails = &details;
    panel->userText = labelled<Quillmoor::Ripened::TextI18N>(details, "UserText");
    panel->userImage = slot(details, "UserImage");
    engine::GameObject& large = world.CreateObject("UserImageLarge", &shownPanel);
    panel->goUserImageLarge = &large;
    panel->userLargeImage = slot(large, "UserLargeImage");
    engine::GameObject& friends = world.CreateObject("FriendsPhotos", &shownPanel);
    panel->goFriendsPhotos = &friends;
    panel->friendImage1 = slot(friends, "FriendImage1");
    panel->friendImage2 = slot(friends, "FriendImage2");
    panel->friendImage3 = slot(friends, "FriendImage3");
    panel->friendImage4 = slot(friends, "FriendImage4");
    panel->friendImage5 = slot(friends, "FriendImage5");
    // Hides the inner object only; the root that carries the Panel component is left as it was
    // created.
    shownPanel.SetActive(false);
  }

  // A marker, not a body to send: route() replaces it with JSON holding the real address, which
  // depends on the port and the id. Tests repeat this text to ask for that, so change both
  // together.
  static constexpr const char* kNamedPicture = "(names /pic/<id>.png)";

  mutable std::mutex mutex_;
  Reply descriptionReply_{200, kNamedPicture};
  Reply pictureReply_{200, pngBytes(40, 30)};
  // Declared after the mutex and the replies: its constructor starts the thread that uses them,
  // and its destructor joins that thread before they go.
  LoopbackHttpServer server_{LoopbackHttpServer::Route([this](const std::string& path) { return route(path); })};
  std::optional<platform::SocialLogin::Binding::Scope> loginBound_;
  std::unique_ptr<platform::SocialGraph> graph_;
  std::optional<platform::SocialGraph::Binding::Scope> graphBound_;
  std::unique_ptr<engine::Engine> engine_;
};
