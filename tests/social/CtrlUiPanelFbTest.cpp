/*
 * Drives a social panel from sign-in through the reward and friends states to sign-out, and checks
 * its state, texts, pictures and requests. A test opens the panel, signs in through the panel's
 * button or directly at the login service, and enters states with showFB, updateFBPanel or the
 * claim calls. Pictures and contacts are checked after settle(), while sign-out and claim steps
 * are checked right after the call. The panel keeps its own state beside the service's login, so
 * the two can differ.
 */
#include <gtest/gtest.h>

#include "engine/time/Routines.h"
#include "platform/ContactsJson.h"
#include "tests/social/SocialPanelFixture.h"

namespace {

class CtrlUiPanelFbTest : public SocialPanelFixture {};

TEST_F(CtrlUiPanelFbTest, TheMainButtonSignsInAndOutThroughTheService) {
  open();
  panel->showFB();
  EXPECT_EQ(panel->state(), FbPanel::SIGN_IN);
  EXPECT_FALSE(panel->goUserDetails->activeSelf());
  panel->fbButton.get()->Click();
  settle();
  EXPECT_TRUE(login_->isLoggedIn());
  EXPECT_TRUE(panel->goUserDetails->activeSelf());
  EXPECT_EQ(panel->userText.get()->text(), "Signed in as Robin");
  EXPECT_EQ(shown(panel->userImage), "40x30");

  // In SIGN_OUT the same button signs out, and the panel is back in SIGN_IN without a settle().
  panel->updateFBPanel(FbPanel::SIGN_OUT);
  settle();
  EXPECT_EQ(panel->fbTextDesc.get()->text(), "Signed in as Robin");
  EXPECT_EQ(shown(panel->userLargeImage), "40x30");
  panel->fbButton.get()->Click();
  EXPECT_FALSE(login_->isLoggedIn());
  EXPECT_EQ(panel->state(), FbPanel::SIGN_IN);
  EXPECT_NE(panel->fbTextDesc.get()->text(), "Signed in as Robin");
  // One action on the button at a time: the click signs in again, once.
  panel->fbButton.get()->Click();
  settle();
  EXPECT_TRUE(login_->isLoggedIn());
  // A listener left over from an earlier state would act on the same click, for instance signing
  // out again right after the sign-in.
  EXPECT_EQ(panel->fbButton.get()->onClick().size(), 1u);
}

// The user's name stays in the signed-in lines when the player switches the language.
TEST_F(CtrlUiPanelFbTest, TheSignedInLinesKeepTheNameInTheNewLanguage) {
  open();
  panel->showFB();
  panel->fbButton.get()->Click();
  settle();
  panel->updateFBPanel(FbPanel::SIGN_OUT);
  settle();
  Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::German);
  EXPECT_EQ(panel->userText.get()->text(), "Angemeldet als Robin");
  EXPECT_EQ(panel->fbTextDesc.get()->text(), "Angemeldet als Robin");
  // The language manager is shared across the process, so English is put back for later tests that
  // compare English texts.
  Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English);
}

TEST_F(CtrlUiPanelFbTest, AContactsPageFillsAtMostFiveSlotsAndAFullOneMovesOn) {
  // Four contacts leave a slot free, so the panel stays in FRIENDS; seven fill the five slots and
  // move it on just as five do.
  const struct {
    std::size_t contacts;
    std::size_t filled;
    FbPanel state;
  } cases[] = {{5, 5, FbPanel::REWARD_FRIENDS}, {4, 4, FbPanel::FRIENDS}, {7, 5, FbPanel::REWARD_FRIENDS}};
  for (const auto& c : cases) {
    open(c.contacts);
    logIn();
    panel->showFB();
    panel->updateFBPanel(FbPanel::FRIENDS);
    settle();
    EXPECT_EQ(friendsShown(), c.filled) << c.contacts;
    EXPECT_EQ(panel->state(), c.state) << c.contacts;
    // Contacts beyond the five slots must not cost a picture request.
    EXPECT_EQ(pictureRequests("friend6"), 0) << c.contacts;
  }
}

TEST_F(CtrlUiPanelFbTest, AFailedContactsRequestShowsTheStoredContactsIfAny) {
  open(6);
  logIn();
  panel->showFB();
  // Nothing is stored at this point, so the failure leaves the slots empty and the state at
  // FRIENDS.
  login_->setContactsFail(true);
  panel->updateFBPanel(FbPanel::FRIENDS);
  settle();
  EXPECT_EQ(friendsShown(), 0u);
  EXPECT_EQ(panel->state(), FbPanel::FRIENDS);

  login_->setContactsFail(false);
  login_->requestContacts(true, "");  // keeps the page in the service's store
  settle();
  panel->updateFBPanel(FbPanel::SIGN_IN);
  // Clears the slots so that the five counted below come from the stored contacts and not from
  // textures set earlier.
  for (const auto& slot : panel->friendImages()) slot.get()->setTexture(nullptr);
  login_->setContactsFail(true);
  panel->updateFBPanel(FbPanel::FRIENDS);
  settle();
  EXPECT_EQ(friendsShown(), 5u);
  EXPECT_EQ(panel->state(), FbPanel::REWARD_FRIENDS);
}

TEST_F(CtrlUiPanelFbTest, UserDialogLogoutShowsSignInAndTheNextShowFindsThePlayerSignedIn) {
  open();
  logIn();
  panel->showFB();
  settle();
  EXPECT_TRUE(panel->goUserDetails->activeSelf());
  // This resets the panel only. The service stays logged in, so the next showFB() brings the user
  // details back without another login.
  panel->userDialogLogout();
  EXPECT_EQ(panel->state(), FbPanel::SIGN_IN);
  EXPECT_FALSE(panel->goUserDetails->activeSelf());
  EXPECT_TRUE(login_->isLoggedIn());
  panel->showFB();
  settle();
  EXPECT_TRUE(panel->goUserDetails->activeSelf());
}

TEST_F(CtrlUiPanelFbTest, AClaimOfFriendsRequestsTheContactsWhenTheAnimationEnds) {
  open(5);
  logIn();
  panel->showFB();
  panel->updateFBPanel(FbPanel::REWARD_LIKE_BD_PAGE);
  // The state to enter is only noted here; the move itself waits for endLerp(), so the settle() in
  // between must not change the state.
  panel->claimFBReward(FbPanel::FRIENDS);
  panel->startLerp();
  const auto* claim = panel->fbRewardButton->GetComponent<engine::Button>();
  // The button stays locked from startLerp() to endLerp(), which keeps a second click from
  // claiming during the animation.
  EXPECT_FALSE(claim->interactable());
  settle();
  EXPECT_EQ(panel->state(), FbPanel::REWARD_LIKE_BD_PAGE);
  panel->endLerp();
  EXPECT_TRUE(claim->interactable());
  EXPECT_EQ(panel->state(), FbPanel::FRIENDS);
  settle();
  EXPECT_EQ(friendsShown(), 5u);
  EXPECT_EQ(panel->state(), FbPanel::REWARD_FRIENDS);
}

// The claim control walks the offers; without an animator the claim ends at once.
TEST_F(CtrlUiPanelFbTest, TheClaimControlWalksTheOffersOnceSignedIn) {
  // Five contacts fill the page, which the walk needs to get past FRIENDS; with four it would stay
  // there.
  open(5);
  panel->showFB();
  panel->claimOffer();
  EXPECT_EQ(panel->state(), FbPanel::SIGN_IN);
  logIn();
  const FbPanel walk[] = {FbPanel::REWARD_LOGIN, FbPanel::LIKE_BD_PAGE, FbPanel::REWARD_LIKE_BD_PAGE, FbPanel::FRIENDS};
  for (const FbPanel next : walk) {
    panel->claimOffer();
    EXPECT_EQ(panel->state(), next);
  }
  panel->claimOffer();  // waits for the contacts
  EXPECT_EQ(panel->state(), FbPanel::FRIENDS);
  settle();
  EXPECT_EQ(panel->state(), FbPanel::REWARD_FRIENDS);
  panel->claimOffer();
  EXPECT_EQ(panel->state(), FbPanel::SIGN_OUT);
}

TEST_F(CtrlUiPanelFbTest, AnEmptyProfileIdStartsNoPictureRoutine) {
  open(5, "");
  logIn();
  panel->showFB();
  EXPECT_TRUE(panel->goUserDetails->activeSelf());
  // Counted before settle(), since a routine that had started could finish there and go unnoticed.
  EXPECT_EQ(engine::Routines::of(*engine::World::current()).size(), 0u);
  panel->updateFBPanel(FbPanel::SIGN_OUT);
  EXPECT_EQ(engine::Routines::of(*engine::World::current()).size(), 0u);
  settle();
  EXPECT_EQ(requests(), 0);
}

TEST_F(CtrlUiPanelFbTest, ReportsAreHeardOnlyWhileThePanelIsEnabled) {
  open(5);
  panel->showFB();
  panel->setEnabled(false);
  logIn();
  EXPECT_FALSE(panel->goUserDetails->activeSelf());
  panel->setEnabled(true);
  // The first login was reported while the panel was disabled; this one gives it a report to hear
  // now that it is enabled.
  logIn();
  EXPECT_TRUE(panel->goUserDetails->activeSelf());
}

}  // namespace
