#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/ListenerList.h"
#include "engine/core/NamedOperations.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "platform/SocialLogin.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

// The social panel: sign in to the social network, the player's name and picture, up to five
// friends' pictures, and a walk through a few offers (sign in, like the page, see friends),
// each followed by a claim step that credits nothing. Its operations are bound to the panel's
// controls and to the events of its claim animation. It reaches the login through CtrlSocial
// and, for the profile id, the contacts and the service's store, the bound social-login
// service; the service's three reports reach it on the main thread (SocialPanelRelay) while it
// is enabled. Profile pictures come from the graph service (platform::SocialGraph) through the
// picture cache (ProfilePictureCache), one routine per slot.
class CtrlUiPanelFb final : public engine::Component, public engine::NamedOperations {
 public:
  enum class FbPanel {
    SIGN_IN = 0,
    REWARD_LOGIN = 1,
    LIKE_BD_PAGE = 2,
    REWARD_LIKE_BD_PAGE = 3,
    FRIENDS = 4,
    REWARD_FRIENDS = 5,
    SIGN_OUT = 6,
  };
  static constexpr std::size_t kFriendSlots = 5;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  // Set in the scene.
  engine::GameObject* panelFB = nullptr;
  engine::ComponentRef<TextI18N> fbButtonTextTitle;
  engine::ComponentRef<TextI18N> fbTextDesc;
  engine::ComponentRef<engine::Button> fbButton;
  engine::GameObject* fbRewardButtonImage = nullptr;
  engine::GameObject* fbRewardButton = nullptr;  // holds the claim button
  engine::GameObject* goUserDetails = nullptr;
  engine::GameObject* goUserImageLarge = nullptr;
  engine::GameObject* goFriendsPhotos = nullptr;
  engine::ComponentRef<TextI18N> userText;
  engine::ComponentRef<engine::RawImage> userImage;
  engine::ComponentRef<engine::RawImage> userLargeImage;
  engine::ComponentRef<engine::RawImage> friendImage1;
  engine::ComponentRef<engine::RawImage> friendImage2;
  engine::ComponentRef<engine::RawImage> friendImage3;
  engine::ComponentRef<engine::RawImage> friendImage4;
  engine::ComponentRef<engine::RawImage> friendImage5;
  // Plays the claim animation on the trigger kClaimTrigger; its events call startLerp and endLerp.
  engine::ComponentRef<engine::Animator> claimAnimator;
  static constexpr const char* kClaimTrigger = "claim";

  CtrlUiPanelFb();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void showFB();
  // Bound in the scene and left empty: closeFB closes the panel.
  void hideFB();
  // Hides the panel; false when it was not shown (the back key then goes on).
  bool closeFB();
  // Signed out: SIGN_IN. Signed in: the user block of the state shown (the large one in
  // SIGN_OUT, else the small one), and in SIGN_IN the main button moves on instead of signing in.
  void getCurrentFBPanelStatus();
  void updateFBPanel(FbPanel type);
  void claimFBReward(FbPanel next);
  // The claim control: claims the offer shown (the next one of the walk SIGN_IN, once signed in,
  // REWARD_LOGIN, LIKE_BD_PAGE, which also opens the like flow, REWARD_LIKE_BD_PAGE, FRIENDS,
  // REWARD_FRIENDS, SIGN_OUT; FRIENDS goes on to SIGN_OUT too, so that fewer than five friends
  // or a failed contacts request never hold the player there) and plays the claim animation;
  // nothing in SIGN_OUT, or SIGN_IN while signed out.
  void claimOffer();
  // The claim animation's start and end.
  void startLerp();
  void endLerp();
  // Shows SIGN_IN; the player stays signed in.
  void userDialogLogout();
  // The picture of profile `id` into `slot`: the graph's description, a download when its
  // address is not the cached one, then the cached file into the slot. An id that is not a
  // ProfileId is refused with a log line and the slot shows no picture.
  engine::Routine getFBPicture(std::string id, engine::ComponentRef<engine::RawImage> slot);

  // The social-login service's reports, on the main thread.
  void onLoginFinished(const platform::SocialProfile& profile, bool autologin, const std::string& payload);
  void onGetContactsFinished(const platform::ContactsPage& page, const std::string& payload);
  void onGetContactsFailed(const std::string& message, bool fromStart, const std::string& payload);

  // The state shown last, and the one the claim animation ends on.
  FbPanel state() const { return state_; }
  FbPanel nextState() const { return nextAction; }
  std::array<engine::ComponentRef<engine::RawImage>, kFriendSlots> friendImages() const;

 private:
  using Action = std::shared_ptr<const std::function<void()>>;

  void setUserDetails();
  void setUserDetailsLarge();
  std::string storedProfileId() const;
  void startPicture(const std::string& id, engine::ComponentRef<engine::RawImage> slot);
  void showFriends(const platform::ContactsPage& page);
  void setCaption(const char* key);
  void setDescription(const char* key);
  const Action& signInAction();

  Action actionFB;
  engine::ListenerList<>::Id actionId_ = 0;
  Action signIn_;
  FbPanel nextAction = FbPanel::SIGN_IN;
  FbPanel state_ = FbPanel::SIGN_IN;
  // Emptied when the panel goes, so that late reports are dropped.
  std::shared_ptr<CtrlUiPanelFb*> alive_;
  std::shared_ptr<platform::SocialLoginListener> listener_;
  platform::SocialLogin* subscribedTo_ = nullptr;
};

}  // namespace Quillmoor::Ripened
