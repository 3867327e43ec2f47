/*
 * Builds the social panel's objects under the canvas and fills in the references its controller
 * works with. A Builder adds the controller to "SocialPanel", lays out the backdrop and card, and
 * stores pointers to the parts in the controller as it makes them. Buttons name their handlers as
 * strings, so a handler and its string must change together. The panel and its optional parts
 * start hidden, while the object with the controller is left active so that it can open them
 * later.
 */
#include "content/SocialPanelInterface.h"

#include <array>
#include <memory>
#include <string>

#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "social/CtrlUiPanelFb.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using L = InterfaceLayout;
using Quillmoor::Ripened::CtrlUiPanelFb;

constexpr Vector2 kCardCentre{270, 480};
constexpr Vector2 kCardSize{460, 700};
constexpr float kBackdropAlpha = 0.6f;
constexpr float kFriendEdge = 68;
constexpr float kFriendPitch = 82;

// The claim: the gift grows and settles; the panel's controller hears the start and the end.
std::shared_ptr<const engine::AnimatorController> claimAnimator() {
  const float t = SocialPanelInterface::kClaimSeconds;
  auto claim = std::make_shared<engine::AnimationClip>("claim");
  // The curve paths are names of the card's children, as the animator sits on the card; renaming
  // "ClaimButton" or "RewardStar" there would leave a curve without its target. With t = 0.6 the
  // button peaks at 0.24 s and the star at 0.3 s, and both end at scale one.
  claim->scale("ClaimButton", {{0, Vector3::one()}, {t * 0.4f, Vector3{1.3f, 1.3f, 1}}, {t, Vector3::one()}});
  claim->scale("RewardStar", {{0, Vector3::one()}, {t * 0.5f, Vector3{1.6f, 1.6f, 1}}, {t, Vector3::one()}});
  claim->event(0, "startLerp");
  claim->event(t, "endLerp");
  // exitTime(1) goes back to Idle once the clip has run to its end, so the trigger can start the
  // claim again.
  return engine::AnimatorController::Builder("SocialPanelClaim")
      .addTrigger(CtrlUiPanelFb::kClaimTrigger)
      .addState("Idle")
      .addState("Claim", claim)
      .addTransition("Idle", "Claim").when(CtrlUiPanelFb::kClaimTrigger)
      .addTransition("Claim", "Idle").exitTime(1)
      .build();
}

engine::RawImage& pictureSlot(const InterfaceKit& kit, GameObject& parent, const std::string& name, Vector2 centre,
                              float edge) {
  GameObject& object = kit.place(parent, name, centre, {edge, edge});
  auto& slot = object.AddComponent<engine::RawImage>();
  slot.setColor(engine::Color::rgb(255, 255, 255));
  // The pictures take no raycasts, so they do not catch presses.
  slot.setRaycastTarget(false);
  return slot;
}

class Builder {
 public:
  Builder(const InterfaceKit& kit, GameObject& canvas)
      : root_(kit.fill(canvas, "SocialPanel")),
        kit_(kit.forController(root_)),
        panel_(root_.AddComponent<CtrlUiPanelFb>()) {}

  void build(GameObject& homeScreen) {
    // This control sits on the home screen, outside the panel, yet names a handler of the panel's
    // controller; kit_ is the kit made for root_.
    kit_.iconButton(homeScreen, "SocialButton", glyph::kUsers, {398, 60}, 64, L::kCard, L::kInk, "showFB");
    GameObject& shown = kit_.fill(root_, "PanelFB");
    panel_.panelFB = &shown;
    GameObject& backdrop = kit_.fill(shown, "Backdrop");
    backdrop.AddComponent<engine::Image>().setColor(L::kBackdrop.withAlpha(kBackdropAlpha));
    GameObject& card = kit_.place(shown, "Card", kCardCentre, kCardSize);
    kit_.box(card, kCardSize, L::kCard, 28);
    kit_.icon(card, "Logo", glyph::kFacebook, {kCardSize.x / 2, 52}, 40, L::kSecondary);
    kit_.iconButton(card, "Close", glyph::kClose, {kCardSize.x - 38, 38}, 52, L::kTrack, L::kInk, "closeFB", {},
                    "playUISoundOut");
    userBlocks(card);
    auto& description = kit_.label(card, "Description", "PanelFB.TextDesc.2", {kCardSize.x / 2, 330},
                                   {kCardSize.x - 60, 110}, 22, L::kInk);
    panel_.fbTextDesc = &description;
    mainButton(card);
    claimButton(card);
    friends(card);
    auto& animator = card.AddComponent<engine::Animator>();
    animator.setController(claimAnimator());
    panel_.claimAnimator = &animator;
    shown.SetActive(false);
  }

 private:
  // The small block covers 102 to 198 down the card and the large picture 105 to 255, so the two
  // overlap and serve as alternatives. Both start hidden until one is switched on.
  void userBlocks(GameObject& card) {
    GameObject& small = kit_.place(card, "UserDetails", {kCardSize.x / 2, 150}, {kCardSize.x - 60, 96});
    panel_.userImage = &pictureSlot(kit_, small, "UserImage", {48, 48}, 80);
    auto& name = kit_.label(small, "UserText", "Canvas.PanelFB.Panel.Items.UserDetails.UserText", {250, 48}, {290, 80},
                            22, L::kInk, true);
    panel_.userText = &name;
    panel_.goUserDetails = &small;
    GameObject& large = kit_.place(card, "UserImageLarge", {kCardSize.x / 2, 180}, {150, 150});
    panel_.userLargeImage = &pictureSlot(kit_, large, "UserLargeImage", {75, 75}, 150);
    panel_.goUserImageLarge = &large;
    small.SetActive(false);
    large.SetActive(false);
  }

  void mainButton(GameObject& card) {
    const Vector2 size{kCardSize.x - 80, 64};
    // This button and the gift button below it name the same handler, "claimOffer", so a change to
    // that handler affects both.
    engine::Button& button =
        kit_.button(card, "MainButton", {kCardSize.x / 2, 440}, size, L::kPrimary, "claimOffer");
    auto& caption = kit_.label(button.gameObject(), "Label", "PanelFB.ButtonFb.2", {size.x / 2, size.y / 2},
                               {size.x - 30, 54}, 24, L::kOnInk, true);
    panel_.fbButton = &button;
    panel_.fbButtonTextTitle = &caption;
  }

  void claimButton(GameObject& card) {
    engine::Button& claim =
        kit_.iconButton(card, "ClaimButton", glyph::kGift, {kCardSize.x / 2, 545}, 92, L::kGold, L::kOnInk, "claimOffer");
    panel_.fbRewardButton = &claim.gameObject();
    GameObject& star = kit_.place(card, "RewardStar", {kCardSize.x / 2 + 62, 510}, {44, 44});
    kit_.icon(star, "Icon", glyph::kStar, {22, 22}, 34, L::kGold);
    panel_.fbRewardButtonImage = &star;
    star.SetActive(false);
  }

  void friends(GameObject& card) {
    GameObject& row = kit_.place(card, "FriendsPhotos", {kCardSize.x / 2, 640}, {kCardSize.x - 40, kFriendEdge});
    // The list needs one entry per slot: with a larger kFriendSlots the entries left out would be
    // null, and the loop dereferences them.
    const std::array<engine::ComponentRef<engine::RawImage>*, CtrlUiPanelFb::kFriendSlots> slots{
        &panel_.friendImage1, &panel_.friendImage2, &panel_.friendImage3, &panel_.friendImage4, &panel_.friendImage5};
    // Centres five pictures in the row of 420: the first centre is 210 - 2 * 82 = 46 and the last
    // 46 + 4 * 82 = 374, which leaves 12 units free at both ends. The factor 2 is half the four
    // steps between five pictures.
    const float first = (kCardSize.x - 40) / 2 - 2 * kFriendPitch;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      *slots[i] = &pictureSlot(kit_, row, "FriendImage" + std::to_string(i + 1),
                               {first + kFriendPitch * static_cast<float>(i), kFriendEdge / 2}, kFriendEdge);
    }
    panel_.goFriendsPhotos = &row;
    row.SetActive(false);
  }

  // Members are initialised in the order declared here, and root_ must stay first because kit_ and
  // panel_ are made from it.
  GameObject& root_;
  InterfaceKit kit_;
  CtrlUiPanelFb& panel_;
};

}  // namespace

void SocialPanelInterface::build(const InterfaceKit& kit, GameObject& canvas, GameObject& homeScreen) {
  Builder(kit, canvas).build(homeScreen);
}

}  // namespace ripen::content
