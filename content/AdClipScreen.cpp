/*
 * Builds a hidden overlay canvas for the ad clip and drives it frame by frame. build creates the
 * object tree and gives the component pointers to the parts that change. Update then polls the ads
 * controller, shows or hides the child screen to match, refreshes countdown and bar, and passes
 * the position in the loop to animate.
 */
#include "content/AdClipScreen.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "content/Ease.h"
#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "content/PlayPalette.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/CtrlAdsManager.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;
using L = InterfaceLayout;

constexpr int kSortingOrder = 20;  // above the interface canvas
constexpr float kTile = 112;
// Measured from centre to centre: with tiles 112 wide, 38 units stay free between neighbours.
constexpr float kTileGap = 150;
constexpr Vector2 kTilesCentre{270, 500};
constexpr Vector2 kBarSize{440, 14};

// Falls back to the managers object itself when it has no SoundManager child.
GameObject& soundsOf(GameObject& managers) {
  GameObject* sounds = managers.findChild("SoundManager");
  return sounds ? *sounds : managers;
}

// Values count from 1 while the palette counts from 0, so value 1 reads entry 0 and a value below
// 1 is out of range. The tile starts at the common centre; animate spreads the row.
GameObject& tile(const InterfaceKit& kit, GameObject& parent, const std::string& name, int value, float glyphSize) {
  const PlayPalette::TileLook& look = PlayPalette::kTiles[static_cast<std::size_t>(value - 1)];
  GameObject& object = kit.card(parent, name, kTilesCentre, {kTile, kTile}, look.tile, 22);
  kit.icon(object, "Symbol", glyph::kDot, {kTile / 2, kTile / 2}, glyphSize, look.ink);
  return object;
}

void moveTo(GameObject& object, Vector2 centre) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->setAnchoredPosition(centre);
}

void scale(GameObject& object, float factor) { object.transform().localScale = {factor, factor, 1}; }

}  // namespace

void AdClipScreen::build(engine::World& world, GameObject& managers) {
  const InterfaceKit kit(world, managers, soundsOf(managers));
  GameObject& root = world.CreateObject(kName);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.setReferenceResolution(L::kReference);
  canvas.setSortingOrder(kSortingOrder);
  auto& clip = root.AddComponent<AdClipScreen>();

  GameObject& screen = kit.fill(root, "Screen");
  screen.AddComponent<engine::Image>().setColor(L::kBackdrop);
  auto& title = kit.number(screen, "Title", {270, 250}, {460, 140}, 120, L::kGold);
  title.setText("Ripen");
  GameObject& tiles = kit.fill(screen, "Tiles");
  for (std::size_t i = 0; i < clip.tiles.size(); ++i) clip.tiles[i] = &tile(kit, tiles, "Tile" + std::to_string(i), 1, 30);
  clip.ripe = &tile(kit, tiles, "Ripe", 2, 54);
  GameObject& count = kit.card(screen, "Countdown", {470, 70}, {76, 76}, L::kCard, 38);
  clip.countdown = &kit.number(count, "Count", {38, 38}, {64, 60}, 40, L::kInk);
  GameObject& track = kit.place(screen, "TimeBar", {270, 880}, kBarSize);
  kit.box(track, kBarSize, L::kSoftInk, 7, false).setRaycastTarget(false);
  GameObject& filled = kit.fill(track, "Fill");
  engine::Image& bar = kit.box(filled, kBarSize, L::kGold, 7, false);
  // The filled type is what lets Update shorten the bar through its fill amount.
  bar.setType(engine::Image::Type::Filled);
  bar.setFillMethod(engine::Image::FillMethod::Horizontal);
  bar.setRaycastTarget(false);
  clip.timeBar = &bar;
  kit.iconButton(screen, "Close", glyph::kClose, {70, 70}, 64, L::kCard, L::kInk, "CloseRewardedVideo", {}, "playUISoundOut");
  // Starting hidden makes Update treat the first video as newly shown and set shownAt_.
  screen.SetActive(false);
  clip.screen = &screen;
}

void AdClipScreen::Update() {
  if (!screen) return;
  const Quillmoor::Ripened::CtrlAdsManager* ads = Quillmoor::Ripened::CtrlAdsManager::Instance();
  // A missing ads controller counts as no video, so the screen is hidden.
  const auto playing = ads ? ads->playingVideo() : std::nullopt;
  const double now = engine::Time::of(gameObject().world()).time();
  if (!playing) {
    screen->SetActive(false);
    return;
  }
  // Runs just on the change from hidden to shown, so each showing starts its loop at 0.
  if (!screen->activeSelf()) {
    screen->SetActive(true);
    shownAt_ = now;
  }
  const double left = std::chrono::duration<double>(playing->left).count();
  const double length = std::chrono::duration<double>(playing->length).count();
  // Rounds up: 4.2 seconds left reads 5, and 0 appears only once no time is left.
  if (engine::Text* label = countdown.get()) label->setText(std::to_string(static_cast<int>(std::ceil(left))));
  if (engine::Image* bar = timeBar.get()) bar->setFillAmount(length > 0 ? static_cast<float>(left / length) : 0);
  // Wraps in double before narrowing: 5 s after showing gives 1 s, the middle of the 2 s loop.
  animate(static_cast<float>(std::fmod(now - shownAt_, static_cast<double>(kLoopSeconds))));
}

// The three tiles slide together onto the middle one, which ripens into the next value with a
// bounce; then it fades back to three.
void AdClipScreen::animate(float seconds) {
  const float t = seconds / kLoopSeconds;
  const float together = Ease::outCubic(Ease::progress(t, 0.1f, 0.3f));
  const float pop = Ease::progress(t, 0.4f, 0.2f);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]) continue;
    // Indexes 0, 1 and 2 become -1, 0 and 1, so the offsets are -150, 0 and 150 at first, -75, 0
    // and 75 halfway, and 0 when joined.
    const float offset = (static_cast<float>(i) - 1) * kTileGap * (1 - together);
    moveTo(*tiles[i], {kTilesCentre.x + offset, kTilesCentre.y});
    tiles[i]->SetActive(pop <= 0);
  }
  if (ripe) {
    // Needs pop above 0 while the three need it at 0 or below, so they never show together. It
    // goes off at 1.8 s of the loop.
    ripe->SetActive(pop > 0 && t < 0.9f);
    scale(*ripe, 0.6f + 0.6f * Ease::outBack(pop));
  }
}

}  // namespace ripen::content
