/*
 * Exercises CtrlSocial's social login against a recording fake: which calls reach the service, on
 * which thread a finished login is handled, and how the subscription follows the component's life.
 * The fixture binds the fake before the engine exists, and a test then adds the component and
 * steps one frame. Reports come in from another thread and take effect at a later step. The last
 * test does without the fixture, to run with no service bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "achievements/CtrlSocial.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "platform/BuildSettings.h"
#include "tests/achievements/FakeSocialLogin.h"

namespace {

using Quillmoor::Ripened::CtrlSocial;
using ripen::testing::FakeSocialLogin;
using Calls = std::vector<std::string>;

class CtrlSocialLoginTest : public ::testing::Test {
 protected:
  // The flag is static and outlives each test, so it is cleared here; otherwise a later test would
  // not see "initialize".
  CtrlSocialLoginTest() { CtrlSocial::socialLoginInitialised = false; }

  // "Managers" with the link, after its first frame.
  CtrlSocial& startLink() {
    managers = &engine.world().CreateObject("Managers");
    CtrlSocial& link = managers->AddComponent<CtrlSocial>();
    engine.step(1.0f / 60);
    return link;
  }

  // Declaration order matters: members go in reverse, so the engine and its components are torn
  // down while the service, its binding and the log capture still exist.
  FakeSocialLogin service;
  platform::SocialLogin::Binding::Scope bound{service};
  engine::Debug::Capture log;
  engine::Engine engine;
  engine::GameObject* managers = nullptr;
};

TEST_F(CtrlSocialLoginTest, TheOperationsReachTheServiceForTheStudiosPage) {
  CtrlSocial& link = startLink();
  EXPECT_FALSE(link.isFBLoggedIn());
  EXPECT_EQ(link.getFbUserName(), "");
  link.fbLogin();
  service.setProfile(platform::SocialProfile{"1071", "Ada Quill"});
  EXPECT_TRUE(link.isFBLoggedIn());
  EXPECT_EQ(link.getFbUserName(), "Ada Quill");
  link.fbLikeQuillmoorPage();
  link.fbLogout();
  EXPECT_FALSE(link.isFBLoggedIn());
  EXPECT_EQ(service.calls(),
            (Calls{"initialize", "logIn()", "like(" + platform::BuildSettings::facebookPageId() + ")", "logOut"}));
}

TEST_F(CtrlSocialLoginTest, TheServiceIsInitialisedOncePerProcessAcrossSceneLoads) {
  startLink();
  engine.world().Destroy(*managers);
  engine.step(1.0f / 60);
  startLink();
  // One entry although two components started, since the static flag survives the destruction of
  // the first.
  EXPECT_EQ(service.calls(), Calls{"initialize"});
}

TEST_F(CtrlSocialLoginTest, AFinishedLoginIsLoggedOnTheMainThreadByTheProfileIdOnly) {
  startLink();
  service.reportLoginFinished({"1071", "Ada Quill"});
  // The reporting thread has already been joined, so a missing line means the report is waiting in
  // the queue.
  EXPECT_FALSE(log.contains("login finished")) << "handed to the main thread, not run on the service's";
  engine.step(1.0f / 60);
  EXPECT_TRUE(log.contains("Du Rodidiv Irez: login finished with profile: {\"id\":\"1071\"}"));
  EXPECT_FALSE(log.contains("Ada Quill"));
}

TEST_F(CtrlSocialLoginTest, ReportsReachTheLinkOnlyWhileItIsEnabledAndAlive) {
  CtrlSocial& link = startLink();
  EXPECT_EQ(service.subscribers(), 1u);
  link.setEnabled(false);
  EXPECT_EQ(service.subscribers(), 0u);
  link.setEnabled(true);
  EXPECT_EQ(service.subscribers(), 1u);

  // A report queued for the main thread while the scene goes is dropped.
  service.reportLoginFinished({"1071", "Ada Quill"});
  engine.world().Destroy(*managers);
  // The object is gone before the step that would have run the queued report.
  engine.world().DestroyPending();
  engine.step(1.0f / 60);
  EXPECT_FALSE(log.contains("login finished"));
  EXPECT_EQ(service.subscribers(), 0u);
}

TEST(CtrlSocialWithoutService, NobodyIsLoggedInAndNothingFails) {
  CtrlSocial::socialLoginInitialised = false;
  engine::Debug::Capture log;
  engine::Engine engine;
  CtrlSocial& link = engine.world().CreateObject("Managers").AddComponent<CtrlSocial>();
  engine.step(1.0f / 60);
  link.fbLogin();
  link.fbLikeQuillmoorPage();
  link.fbLogout();
  EXPECT_FALSE(link.isFBLoggedIn());
  EXPECT_EQ(link.getFbUserName(), "");
  EXPECT_TRUE(log.contains("CtrlSocial: no social-login service; social login is off"));
  // Still false, so a component started once a service is bound can initialise it.
  EXPECT_FALSE(CtrlSocial::socialLoginInitialised);
}

}  // namespace
