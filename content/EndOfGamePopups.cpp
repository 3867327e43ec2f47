#include "content/EndOfGamePopups.h"

#include <string>

#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "services/CtrlAdsManager.h"
#include "ui/CtrlUIManager.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;
using L = InterfaceLayout;

// A coin and a big number beside it, centred on `y`.
engine::Text& coinCounter(const InterfaceKit& kit, GameObject& card, float width, float y) {
  // For a 460-wide card the row is 400 wide: the coin is centred at 105 and the number at 230, so
  // the 200-wide number box starts at 130, just past the coin.
  const float row = width - 60;
  GameObject& coins = kit.place(card, "Coins", {width / 2, y}, {row, 90});
  kit.icon(coins, "Coin", glyph::kCoin, {row / 2 - 95, 45}, 46, L::kGold);
  return kit.number(coins, "Count", {row / 2 + 30, 45}, {200, 84}, 72, L::kInk);
}

// A line in gold between two stars, hidden until a game beats the high score.
GameObject& newHighScore(const InterfaceKit& kit, GameObject& parent, Vector2 centre) {
  GameObject& mark = kit.place(parent, "NewHighScore", centre, {400, 40});
  kit.label(mark, "Text", "NewHighScore", {200, 20}, {300, 40}, 24, L::kGold, true).caps = true;
  kit.icon(mark, "StarLeft", glyph::kStar, {30, 20}, 22, L::kGold);
  kit.icon(mark, "StarRight", glyph::kStar, {370, 20}, 22, L::kGold);
  mark.SetActive(false);
  return mark;
}

void losePopUp(const InterfaceKit& kit, GameObject& canvas, Quillmoor::Ripened::CtrlUIManager& ui) {
  const Vector2 size{460, 630};
  InterfaceKit::PopupFrame frame = kit.popup(canvas, EndOfGamePopups::kLosePopUp, size, "", "");
  ui.titleLosePopUp = &kit.label(frame.card, "Title", "EarnText", {size.x / 2, 80}, {size.x - 60, 110}, 26, L::kInk, true);
  ui.newHighScoreLosePopUp = &newHighScore(kit, frame.card, {size.x / 2, 160});
  ui.totalCoinsLosePopUp = &coinCounter(kit, frame.card, size.x, 240);
  GameObject& badge = kit.card(frame.card, "Multiplier", {size.x / 2, 345}, {120, 72}, L::kGold, 36);
  engine::Text& multiplier = kit.number(badge, "Count", {60, 36}, {110, 64}, 44, L::kOnInk);
  multiplier.setText("");
  ui.losePopUpMultiplier = &multiplier;
  // The ads controller on "Managers" takes the request.
  engine::Button& offer = kit.button(frame.card, "OfferButton", {size.x / 2, 460}, {size.x - 80, 70}, L::kPrimary,
                                     "ShowRewardedVideo", {std::string(Quillmoor::Ripened::CtrlAdsManager::DOUBLE_COINS)});
  ui.offerButtonLosePopUp = &offer.gameObject();
  kit.icon(offer.gameObject(), "Icon", glyph::kPlay, {44, 35}, 26, L::kOnInk);
  kit.label(offer.gameObject(), "Label", "WatchAd", {(size.x - 80) / 2 + 16, 35}, {size.x - 170, 56}, 24, L::kOnInk, true);
  engine::Button& decline = kit.button(frame.card, "DeclineButton", {size.x / 2, 550}, {size.x - 80, 58}, L::kTrack,
                                       "closeLosePopUp", {true}, "playUISoundOut");
  kit.label(decline.gameObject(), "Label", "NoThank", {(size.x - 80) / 2, 29}, {size.x - 110, 50}, 22, L::kInk, true);
}

void coinsPopUp(const InterfaceKit& kit, GameObject& canvas, Quillmoor::Ripened::CtrlUIManager& ui) {
  const Vector2 size{440, 420};
  InterfaceKit::PopupFrame frame = kit.popup(canvas, EndOfGamePopups::kCoinsPopUp, size, "Awesome", "hideCoinsPopUp");
  kit.label(frame.card, "Earned", "EarnText", {size.x / 2, 120}, {size.x - 60, 40}, 22, L::kSoftInk);
  ui.totalCoinsCoinsPopUp = &coinCounter(kit, frame.card, size.x, 210);
  // Triggers the same operation as the one given to the popup frame, so both ways out behave
  // alike.
  kit.iconButton(frame.card, "OkButton", glyph::kCheck, {size.x / 2, 335}, 96, L::kPrimary, L::kOnInk, "hideCoinsPopUp");
}

// Where the next piece waits during a game.
void boardFull(const InterfaceKit& kit, GameObject& gameScreen, Quillmoor::Ripened::CtrlUIManager& ui) {
  GameObject& line = kit.card(gameScreen, "BoardFull", L::kNextPiece, {280, 64}, L::kCard, 32);
  line.GetComponent<engine::Image>()->setRaycastTarget(false);
  kit.label(line, "Text", "BoardFull", {140, 32}, {260, 50}, 22, L::kInk, true);
  line.SetActive(false);
  ui.boardFullGameScreen = &line;
}

}  // namespace

void EndOfGamePopups::build(const InterfaceKit& kit, GameObject& canvas, Quillmoor::Ripened::CtrlUIManager& ui) {
  losePopUp(kit, canvas, ui);
  coinsPopUp(kit, canvas, ui);
  if (ui.gameScreenPanel) boardFull(kit, *ui.gameScreenPanel, ui);
  // Between the lose screen's final score and its level card.
  if (ui.loseScreenPanel) ui.newHighScoreLoseScreen = &newHighScore(kit, *ui.loseScreenPanel, {270, 296});
  ui.finalBoardSeconds = kFinalBoardSeconds;
}

}  // namespace ripen::content
