#include "social/CtrlUiPanelFb.h"

#include <optional>
#include <utility>

#include "achievements/CtrlSocial.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/MainThreadDispatcher.h"
#include "engine/time/Routines.h"
#include "platform/ContactsJson.h"
#include "platform/PngCodec.h"
#include "platform/SocialGraph.h"
#include "social/PictureDescription.h"
#include "social/ProfileId.h"
#include "social/ProfilePictureCache.h"
#include "social/SocialPanelRelay.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using FbPanel = CtrlUiPanelFb::FbPanel;

namespace {

constexpr const char* kUserTextKey = "Canvas.PanelFB.Panel.Items.UserDetails.UserText";
// The main button's caption wherever it moves on to the next state ("Next").
constexpr const char* kNextCaption = "PanelFB.ButtonFb.1";
constexpr const char* kSignInCaption = "PanelFB.ButtonFb.2";

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Without a CtrlSocial instance the player counts as signed out.
bool signedIn() {
  const CtrlSocial* social = CtrlSocial::Instance();
  return social && social->isFBLoggedIn();
}

// The offer that follows a claim in `state`; nothing where there is nothing to claim.
std::optional<FbPanel> offerAfter(FbPanel state) {
  switch (state) {
    case FbPanel::SIGN_IN: return signedIn() ? std::optional(FbPanel::REWARD_LOGIN) : std::nullopt;
    case FbPanel::REWARD_LOGIN: return FbPanel::LIKE_BD_PAGE;
    case FbPanel::LIKE_BD_PAGE: return FbPanel::REWARD_LIKE_BD_PAGE;
    case FbPanel::REWARD_LIKE_BD_PAGE: return FbPanel::FRIENDS;
    // FRIENDS too: with fewer than five friends, or none found, no contacts answer moves on.
    case FbPanel::FRIENDS:
    case FbPanel::REWARD_FRIENDS: return FbPanel::SIGN_OUT;
    case FbPanel::SIGN_OUT: break;
  }
  return std::nullopt;
}

}  // namespace

const engine::HandlerTable& CtrlUiPanelFb::classHandlers() {
  using C = CtrlUiPanelFb;
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("showFB", &C::showFB)
                                                .on("hideFB", &C::hideFB)
                                                .on("closeFB", &C::closeFB)
                                                .on("getCurrentFBPanelStatus", &C::getCurrentFBPanelStatus)
                                                .on("updateFBPanel", &C::updateFBPanel)
                                                .on("claimFBReward", &C::claimFBReward)
                                                .on("claimOffer", &C::claimOffer)
                                                .on("startLerp", &C::startLerp)
                                                .on("endLerp", &C::endLerp)
                                                .on("userDialogLogout", &C::userDialogLogout);
  return table;
}

// The shared cell exists from construction so that OnEnable can hand it to the relay; OnDestroy
// gives up the panel's hold on it.
CtrlUiPanelFb::CtrlUiPanelFb() : alive_(std::make_shared<CtrlUiPanelFb*>(this)) {}

void CtrlUiPanelFb::OnEnable() {
  subscribedTo_ = platform::SocialLogin::current();
  if (!subscribedTo_) return;
  // One relay serves every enable of this panel, so OnDisable unsubscribes the same listener that
  // was subscribed.
  if (!listener_) listener_ = std::make_shared<SocialPanelRelay>(alive_, engine::MainThreadDispatcher::current());
  subscribedTo_->subscribe(listener_);
}

void CtrlUiPanelFb::OnDisable() {
  if (subscribedTo_) subscribedTo_->unsubscribe(listener_);
  subscribedTo_ = nullptr;
}

void CtrlUiPanelFb::OnDestroy() { alive_.reset(); }

// ---- the panel's operations ----

void CtrlUiPanelFb::showFB() {
  setShown(panelFB, true);
  getCurrentFBPanelStatus();
}

void CtrlUiPanelFb::hideFB() {}

bool CtrlUiPanelFb::closeFB() {
  if (!panelFB || !panelFB->activeSelf()) return false;
  panelFB->SetActive(false);
  return true;
}

void CtrlUiPanelFb::getCurrentFBPanelStatus() {
  if (!signedIn()) {
    updateFBPanel(FbPanel::SIGN_IN);
    return;
  }
  // One user block at a time: the sign-out state shows the large one.
  if (state_ == FbPanel::SIGN_OUT) {
    setUserDetailsLarge();
    return;
  }
  setUserDetails();
  if (state_ == FbPanel::SIGN_IN) setCaption(kNextCaption);
}

void CtrlUiPanelFb::updateFBPanel(FbPanel type) {
  engine::Button* button = fbButton.get();
  if (actionFB && button) button->onClick().remove(actionId_);
  switch (type) {
    case FbPanel::SIGN_IN:
      setCaption(signedIn() ? kNextCaption : kSignInCaption);
      // Not left as it was: after a sign-out it would still name the player.
      setDescription("PanelFB.TextDesc.2");
      setShown(fbRewardButtonImage, false);
      setShown(goUserDetails, false);
      setShown(goUserImageLarge, false);
      setShown(goFriendsPhotos, false);
      setShown(fbRewardButton, true);
      actionFB = signInAction();
      break;
    case FbPanel::REWARD_LOGIN:
      setCaption(kNextCaption);
      setDescription("PanelFB.TextDesc.3");
      setShown(fbRewardButtonImage, true);
      break;
    case FbPanel::LIKE_BD_PAGE:
      setCaption("PanelFB.ButtonFb.3");
      setDescription("PanelFB.TextDesc.4");
      setShown(fbRewardButtonImage, false);
      break;
    case FbPanel::REWARD_LIKE_BD_PAGE:
      setCaption(kNextCaption);
      setDescription("PanelFB.TextDesc.5");
      setShown(fbRewardButtonImage, true);
      break;
    case FbPanel::FRIENDS:
      setCaption(kNextCaption);
      setDescription("PanelFB.TextDesc.6");
      setShown(fbRewardButton, false);
      setShown(goFriendsPhotos, true);
      if (platform::SocialLogin* service = platform::SocialLogin::current()) service->requestContacts(true, "");
      break;
    case FbPanel::REWARD_FRIENDS:
      setCaption(kNextCaption);
      setDescription("PanelFB.TextDesc.7");
      setShown(fbRewardButton, true);
      break;
    case FbPanel::SIGN_OUT:
      setCaption("PanelFB.ButtonFb.4");
      setShown(fbRewardButtonImage, false);
      setShown(goFriendsPhotos, false);
      setUserDetailsLarge();
      actionFB = std::make_shared<const std::function<void()>>([this] {
        if (CtrlSocial* social = CtrlSocial::Instance()) social->fbLogout();
        updateFBPanel(FbPanel::SIGN_IN);
      });
      break;
    default:
      break;
  }
  if (type >= FbPanel::SIGN_IN && type <= FbPanel::SIGN_OUT) state_ = type;
  if (actionFB && button) actionId_ = button->onClick().add([action = actionFB] { (*action)(); });
}

void CtrlUiPanelFb::claimFBReward(FbPanel next) { nextAction = next; }

void CtrlUiPanelFb::claimOffer() {
  const auto next = offerAfter(state_);
  if (!next) return;
  if (state_ == FbPanel::LIKE_BD_PAGE) {
    if (CtrlSocial* social = CtrlSocial::Instance()) social->fbLikeQuillmoorPage();
  }
  claimFBReward(*next);
  if (engine::Animator* animator = claimAnimator.get()) {
    animator->SetTrigger(kClaimTrigger);
  } else {
    // Without an animator nothing would raise the two events, so both ends of the claim run here,
    // in the same order.
    startLerp();
    endLerp();
  }
}

void CtrlUiPanelFb::startLerp() {
  if (engine::Button* claim = fbRewardButton ? fbRewardButton->GetComponent<engine::Button>() : nullptr) {
    claim->setInteractable(false);
  }
}

void CtrlUiPanelFb::endLerp() {
  if (engine::Button* claim = fbRewardButton ? fbRewardButton->GetComponent<engine::Button>() : nullptr) {
    claim->setInteractable(true);
  }
  updateFBPanel(nextAction);
}

void CtrlUiPanelFb::userDialogLogout() { updateFBPanel(FbPanel::SIGN_IN); }

// ---- the user block and the friends ----

void CtrlUiPanelFb::setUserDetails() {
  setShown(goUserImageLarge, false);
  setShown(goUserDetails, true);
  const CtrlSocial* social = CtrlSocial::Instance();
  if (TextI18N* text = userText.get()) text->updateText(kUserTextKey, social ? social->getFbUserName() : "");
  const std::string id = storedProfileId();
  if (!id.empty()) startPicture(id, userImage);
}

void CtrlUiPanelFb::setUserDetailsLarge() {
  setShown(goUserDetails, false);
  setShown(goUserImageLarge, true);
  const CtrlSocial* social = CtrlSocial::Instance();
  if (TextI18N* text = fbTextDesc.get()) text->updateText(kUserTextKey, social ? social->getFbUserName() : "");
  const std::string id = storedProfileId();
  if (!id.empty()) startPicture(id, userLargeImage);
}

std::string CtrlUiPanelFb::storedProfileId() const {
  const platform::SocialLogin* service = platform::SocialLogin::current();
  const auto profile = service ? service->storedProfile() : std::nullopt;
  return profile ? profile->id : std::string();
}

std::array<engine::ComponentRef<engine::RawImage>, CtrlUiPanelFb::kFriendSlots> CtrlUiPanelFb::friendImages() const {
  return {friendImage1, friendImage2, friendImage3, friendImage4, friendImage5};
}

void CtrlUiPanelFb::showFriends(const platform::ContactsPage& page) {
  const auto slots = friendImages();
  std::size_t handled = 0;
  for (const platform::SocialProfile& entry : page.entries) {
    if (handled == kFriendSlots) break;
    startPicture(entry.id, slots[handled++]);
  }
  // A late answer, after the player moved on, changes no state.
  if (handled == kFriendSlots && state_ == FbPanel::FRIENDS) updateFBPanel(FbPanel::REWARD_FRIENDS);
}

void CtrlUiPanelFb::onLoginFinished(const platform::SocialProfile&, bool, const std::string&) {
  getCurrentFBPanelStatus();
}

void CtrlUiPanelFb::onGetContactsFinished(const platform::ContactsPage& page, const std::string&) { showFriends(page); }

void CtrlUiPanelFb::onGetContactsFailed(const std::string& message, bool, const std::string&) {
  Debug::Log("CtrlUiPanelFb: the contacts request failed: " + message);
  const platform::SocialLogin* service = platform::SocialLogin::current();
  const auto stored = service ? service->storedValue(platform::ContactsJson::kStoreKey) : std::nullopt;
  if (!stored || stored->empty()) {
    if (state_ == FbPanel::FRIENDS) setDescription("PanelFB.TextDesc.8");
    return;
  }
  std::string error;
  const auto page = platform::ContactsJson::read(*stored, error);
  if (!page) {
    Debug::LogWarning("CtrlUiPanelFb: the stored contacts are not read: " + error);
    return;
  }
  showFriends(*page);
}

// ---- pictures ----

void CtrlUiPanelFb::startPicture(const std::string& id, engine::ComponentRef<engine::RawImage> slot) {
  engine::Routines::Start(*this, getFBPicture(id, std::move(slot)));
}

engine::Routine CtrlUiPanelFb::getFBPicture(std::string id, engine::ComponentRef<engine::RawImage> slot) {
  const auto show = [&slot](std::shared_ptr<engine::Picture> picture) {
    if (engine::RawImage* image = slot.get()) image->setTexture(std::move(picture));
  };
  if (!ProfileId::isSafe(id)) {
    Debug::LogWarning("CtrlUiPanelFb: a profile id that is not 1 to 64 letters, digits, '_' or '-' is refused (" +
                      std::to_string(id.size()) + " characters); no picture");
    show(nullptr);
    co_return;
  }
  platform::SocialGraph* graph = platform::SocialGraph::current();
  if (!graph) {
    Debug::LogWarning("CtrlUiPanelFb: no graph service; no profile pictures");
    co_return;
  }
  const std::filesystem::path file = graph->cacheFile(id);
  std::shared_ptr<engine::Picture> picture = ProfilePictureCache::load(file, graph->settings().maxPictureEdge);
  if (picture) show(picture);  // while the description and the download are pending
  const std::string descriptionAddress = graph->descriptionAddress(id);
  const platform::HttpGet::Answer description = co_await graph->requestDescription(id);
  graph = platform::SocialGraph::current();
  if (!graph) co_return;
  const auto named = description.ok ? PictureDescription::pictureUrl(description.body) : std::nullopt;
  const auto address = named ? graph->pictureAddress(descriptionAddress, *named) : std::nullopt;
  if (!description.ok) {
    Debug::LogWarning("CtrlUiPanelFb: no picture description for " + id + ": " + description.body);
  } else if (!address) {
    Debug::LogWarning("CtrlUiPanelFb: the picture description for " + id + " names no usable address");
  } else if (!picture || !ProfilePictureCache::knows(id, *address)) {
    const platform::HttpGet::Answer download = co_await graph->download(*address);
    graph = platform::SocialGraph::current();
    if (!graph) co_return;
    std::string error;
    auto downloaded =
        download.ok ? platform::PngCodec::decode(download.body, graph->settings().maxPictureEdge, error) : std::nullopt;
    if (downloaded) {
      ProfilePictureCache::store(id, *address, file, *downloaded);
      picture = std::make_shared<engine::Picture>(std::move(*downloaded));
    } else {
      Debug::LogWarning("CtrlUiPanelFb: the picture of " + id + " is not downloaded: " +
                        (download.ok ? error : download.body));
    }
  }
  show(std::move(picture));
}

// ---- helpers ----

void CtrlUiPanelFb::setCaption(const char* key) {
  if (TextI18N* caption = fbButtonTextTitle.get()) caption->updateText(key);
}

void CtrlUiPanelFb::setDescription(const char* key) {
  if (TextI18N* description = fbTextDesc.get()) description->updateText(key);
}

const CtrlUiPanelFb::Action& CtrlUiPanelFb::signInAction() {
  if (!signIn_) {
    // Signed in, the button moves on (claimOffer) and does not sign in again.
    signIn_ = std::make_shared<const std::function<void()>>([] {
      if (signedIn()) return;
      if (CtrlSocial* social = CtrlSocial::Instance()) social->fbLogin();
    });
  }
  return signIn_;
}

}  // namespace Quillmoor::Ripened
