#include "content/GameServicesScreens.h"

#include <string>

#include "achievements/CtrlGameServicesViews.h"
#include "content/Glyphs.h"
#include "content/InterfaceLayout.h"
#include "engine/core/GameObject.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Text;
using engine::Vector2;
using L = InterfaceLayout;
using Views = Quillmoor::Ripened::CtrlGameServicesViews;

constexpr float kHomeControlsY = 862;
constexpr float kHomeControlDiameter = 88;
constexpr int kLevelsPerTrack = 3;
constexpr int kAchievementRows = static_cast<int>(Views::kTracksPerPage) * kLevelsPerTrack;
constexpr Vector2 kRowSize{464, 108};
constexpr float kFirstRowY = 146;
// Rows are 108 high, so a pitch of 117 leaves a gap of 9 units; the third row is centred at 146 +
// 2 * 117 = 380.
constexpr float kRowPitch = 117;
constexpr float kPagerY = 850;
constexpr int kScoreRows = 10;
constexpr Vector2 kScoreSize{440, 60};
constexpr float kFirstScoreY = 126;
// A gap of 8 units between 60-high rows. The tenth row is centred at 126 + 9 * 68 = 738.
constexpr float kScorePitch = 68;

void alignStart(Text& text) { text.setAlignment(Text::Align::Start, Text::Align::Center); }

}  // namespace

void GameServicesScreens::homeControls(GameObject& homeScreen) const {
  kit_.iconButton(homeScreen, "AchievementsButton", glyph::kTrophy, {110, kHomeControlsY}, kHomeControlDiameter, L::kCard,
                  L::kGold, "showAchievements");
  kit_.iconButton(homeScreen, "LeaderboardButton", glyph::kLeaderboard, {270, kHomeControlsY}, kHomeControlDiameter,
                  L::kCard, L::kInk, "showLeaderboards");
}

// ---- achievements ----

void GameServicesScreens::achievements(GameObject& card) const {
  for (int i = 0; i < kAchievementRows; ++i) {
    achievementRow(card, i, {kCardSize.x / 2, kFirstRowY + kRowPitch * static_cast<float>(i)});
  }
  const float middle = kCardSize.x / 2;
  // The arrows are centred 110 units from the middle, so they clear the 120-wide page label by 18
  // units on each side. The views object gets the whole button objects, not only their icons.
  views_.previousPageControl = &kit_.iconButton(card, "PreviousPage", glyph::kPrevious, {middle - 110, kPagerY}, 64,
                                                L::kSecondary, L::kOnInk, "previousAchievementsPage")
                                    .gameObject();
  views_.pageLabel = &kit_.number(card, "Page", {middle, kPagerY}, {120, 44}, 30, L::kInk);
  views_.nextPageControl = &kit_.iconButton(card, "NextPage", glyph::kNext, {middle + 110, kPagerY}, 64, L::kSecondary,
                                            L::kOnInk, "nextAchievementsPage")
                                .gameObject();
}

// A row: the state icon on the left, the name over the description, the bar and the figures.
void GameServicesScreens::achievementRow(GameObject& card, int index, Vector2 centre) const {
  GameObject& row = kit_.card(card, "Row" + std::to_string(index), centre, kRowSize, L::kTrack, 18);
  Views::AchievementRow shown;
  shown.root = &row;
  // Both state icons are placed on the same spot, at half the row's height, so one of them has to
  // be hidden for the other to be readable.
  shown.locked = &kit_.icon(row, "LockedIcon", glyph::kLock, {40, 54}, 30, L::kSoftInk).gameObject();
  shown.unlocked = &kit_.icon(row, "UnlockedIcon", glyph::kUnlocked, {40, 54}, 34, L::kGold).gameObject();
  // The name and description boxes both start at x = 80 (268 - 376 / 2), to the right of the
  // icons. Their text keys are the same in each row, so the rows differ only once their texts are
  // set through the stored pointers.
  auto& name = kit_.label(row, "Name", "Achievements.Name", {268, 25}, {376, 32}, 22, L::kInk, true);
  alignStart(name);
  shown.name = &name;
  auto& description = kit_.label(row, "Description", "Achievements.Goal.pieces", {268, 56}, {376, 28}, 17, L::kSoftInk);
  alignStart(description);
  shown.description = &description;
  shown.bar = &kit_.bar(row, "Bar", {208, 88}, {264, 14}, L::kCard, L::kSecondary);
  auto& progress = kit_.number(row, "Progress", {392, 88}, {112, 26}, 19, L::kInk);
  progress.setAlignment(Text::Align::End, Text::Align::Center);
  shown.progress = &progress;
  // Rows are appended in index order, so the position in the list matches the row's place on the
  // card.
  views_.achievementRows.push_back(shown);
}

// ---- leaderboard ----

void GameServicesScreens::leaderboard(GameObject& card) const {
  for (int i = 0; i < kScoreRows; ++i) {
    scoreRow(card, i, {kCardSize.x / 2, kFirstScoreY + kScorePitch * static_cast<float>(i)});
  }
  // Occupies the same area as the score rows, so it and the rows are not meant to be visible
  // together.
  GameObject& empty = kit_.place(card, "NoScores", {kCardSize.x / 2, 420}, {420, 140});
  kit_.icon(empty, "Icon", glyph::kTrophy, {210, 20}, 40, L::kGold);
  kit_.label(empty, "Text", "Leaderboard.Empty", {210, 96}, {420, 90}, 22, L::kSoftInk);
  views_.noScores = &empty;
}

void GameServicesScreens::scoreRow(GameObject& card, int index, Vector2 centre) const {
  GameObject& row = kit_.card(card, "Score" + std::to_string(index), centre, kScoreSize, L::kTrack, 16);
  Views::ScoreRow shown;
  shown.root = &row;
  // The first row's rank is gold; the colour follows the row's place, not the score in it.
  auto& rank = kit_.number(row, "Rank", {56, 30}, {80, 44}, 28, index == 0 ? L::kGold : L::kSoftInk);
  shown.rank = &rank;
  auto& score = kit_.number(row, "Score", {290, 30}, {260, 44}, 30, L::kInk);
  // Aligned to the end so that the digits line up from row to row; the box ends at 420, 20 units
  // inside the row.
  score.setAlignment(Text::Align::End, Text::Align::Center);
  shown.score = &score;
  views_.scoreRows.push_back(shown);
}

}  // namespace ripen::content
