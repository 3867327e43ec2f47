#include "content/StatisticsScreen.h"

#include <string>

#include "content/Glyphs.h"
#include "content/InterfaceLayout.h"
#include "content/InterfacePictures.h"
#include "content/PlayPalette.h"
#include "engine/core/GameObject.h"
#include "ui/CtrlStatisticsView.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Text;
using engine::Vector2;
using L = InterfaceLayout;
using View = Quillmoor::Ripened::CtrlStatisticsView;

constexpr float kHomeControlsY = 862;
constexpr float kHomeControlDiameter = 88;

// The figures: two columns of cells, the time played at the end of the right one, the games
// with take-backs across the last row (its caption is the longest).
constexpr Vector2 kCellSize{222, 54};
constexpr float kLeftColumn = 131;
constexpr float kRightColumn = 369;
constexpr float kFirstCellY = 108;
constexpr float kCellPitch = 56;
constexpr float kCaptionY = 15;
constexpr float kValueY = 38;

constexpr float kTilesY = 478;
constexpr float kTilePitch = 64;

constexpr float kChartCaptionY = 538;
constexpr Vector2 kChartCentre{250, 626};
constexpr Vector2 kChartSize{440, 130};
constexpr float kBarGap = 2;

constexpr float kBoardCell = 32;
constexpr float kBoardGap = 4;
constexpr float kBoardSide = 5 * kBoardCell + 6 * kBoardGap;
constexpr Vector2 kBoardCentre{40 + kBoardSide / 2, 796};

struct FigureCell {
  View::Shown shown;
  const char* name;
  const char* key;
};

constexpr FigureCell kFigureCells[] = {
    {View::GAMES, "Games", "Statistics.Games"},        {View::BEST, "Best", "Statistics.Best"},
    {View::AVERAGE, "Average", "Statistics.Average"},  {View::MEDIAN, "Median", "Statistics.Median"},
    {View::MOVES, "Moves", "Statistics.Moves"},        {View::TILES, "Tiles", "Statistics.Tiles"},
    {View::EXPLOSIONS, "Explosions", "Statistics.Explosions"}, {View::COMBO, "Combo", "Statistics.Combo"},
    {View::COINS, "Coins", "Statistics.Coins"},
};

void alignStart(Text& text) { text.setAlignment(Text::Align::Start, Text::Align::Center); }

}  // namespace

void StatisticsScreen::homeControl(GameObject& homeScreen) const {
  kit_.iconButton(homeScreen, "StatisticsButton", glyph::kStatistics, {430, kHomeControlsY}, kHomeControlDiameter, L::kCard,
                  L::kSecondary, "showStatistics");
}

void StatisticsScreen::build(GameObject& card) const {
  figures(card);
  tilesMerged(card);
  chart(card);
  bestGame(card);
}

// A cell: its caption above its value.
void StatisticsScreen::figures(GameObject& card) const {
  GameObject& grid = kit_.fill(card, "Figures");
  const auto cell = [&](const std::string& name, const std::string& key, Vector2 centre, Vector2 size) -> GameObject& {
    GameObject& box = kit_.card(grid, name, centre, size, L::kTrack, 14);
    kit_.label(box, "Caption", key, {size.x / 2, kCaptionY}, {size.x - 16, 24}, 16, L::kSoftInk).caps = true;
    return box;
  };
  for (std::size_t i = 0; i < std::size(kFigureCells); ++i) {
    const float x = i % 2 == 0 ? kLeftColumn : kRightColumn;
    const float y = kFirstCellY + kCellPitch * static_cast<float>(i / 2);
    GameObject& box = cell(kFigureCells[i].name, kFigureCells[i].key, {x, y}, kCellSize);
    view_.figures[kFigureCells[i].shown] = &kit_.number(box, "Value", {kCellSize.x / 2, kValueY}, {kCellSize.x - 16, 30}, 26, L::kInk);
  }
  GameObject& time = cell("Time", "Statistics.Time", {kRightColumn, kFirstCellY + kCellPitch * 4}, kCellSize);
  auto& value = kit_.label(time, "Value", "Statistics.TimeValue", {kCellSize.x / 2, kValueY}, {kCellSize.x - 16, 30}, 22, L::kInk, true);
  view_.timePlayed = &value;
  const Vector2 wide{kRightColumn - kLeftColumn + kCellSize.x, kCellSize.y};
  GameObject& takeBacks = cell("TakeBacks", "Statistics.TakeBackGames", {kCardSize.x / 2, kFirstCellY + kCellPitch * 5}, wide);
  view_.figures[View::TAKE_BACKS] = &kit_.number(takeBacks, "Value", {wide.x / 2, kValueY}, {wide.x - 16, 30}, 26, L::kInk);
}

void StatisticsScreen::tilesMerged(GameObject& card) const {
  GameObject& row = kit_.fill(card, "TilesMerged");
  kit_.label(row, "Caption", "Statistics.TilesByValue", {kCardSize.x / 2, kTilesY - 42}, {kCardSize.x - 60, 26}, 17, L::kSoftInk).caps =
      true;
  for (int v = 1; v <= 7; ++v) {
    const float x = kCardSize.x / 2 + kTilePitch * static_cast<float>(v - 4);
    GameObject& tile = kit_.place(row, "Tile" + std::to_string(v), {x, kTilesY}, {kTilePitch, 64});
    GameObject& icon = kit_.place(tile, "Icon", {kTilePitch / 2, 16}, {InterfacePictures::kTileSize, InterfacePictures::kTileSize});
    auto& image = icon.AddComponent<engine::Image>();
    image.setSprite(InterfacePictures::tile(v));
    image.setRaycastTarget(false);
    view_.tilesMerged[static_cast<std::size_t>(v - 1)] = &kit_.number(tile, "Count", {kTilePitch / 2, 48}, {kTilePitch, 24}, 19, L::kInk);
  }
}

// Bars of the last scores over a flat track; the number at the top left is the highest of them.
void StatisticsScreen::chart(GameObject& card) const {
  GameObject& area = kit_.fill(card, "LastScores");
  auto& caption = kit_.label(area, "Caption", "Statistics.LastScores", {kCardSize.x / 2 - 40, kChartCaptionY},
                             {kChartSize.x - 80, 26}, 17, L::kSoftInk);
  caption.caps = true;
  alignStart(caption);
  GameObject& chart = kit_.card(area, "Chart", kChartCentre, kChartSize, L::kTrack, 14);
  auto& top = kit_.number(area, "Top", {kChartCentre.x + kChartSize.x / 2 - 40, kChartCaptionY}, {80, 26}, 20, L::kSoftInk);
  top.setAlignment(Text::Align::End, Text::Align::Center);
  view_.chartTop = &top;
  constexpr float inset = 10;
  const float pitch = (kChartSize.x - 2 * inset) / static_cast<float>(Quillmoor::Ripened::PlayerStatistics::LAST_SCORES);
  const Vector2 barSize{pitch - kBarGap, kChartSize.y - 2 * inset};
  for (std::size_t i = 0; i < Quillmoor::Ripened::PlayerStatistics::LAST_SCORES; ++i) {
    const bool newest = i + 1 == Quillmoor::Ripened::PlayerStatistics::LAST_SCORES;
    GameObject& bar = kit_.place(chart, "Bar" + std::to_string(i), {inset + pitch * (static_cast<float>(i) + 0.5f), kChartSize.y / 2}, barSize);
    auto& image = bar.AddComponent<engine::Image>();
    image.setColor(newest ? L::kGold : L::kSecondary);
    image.setType(engine::Image::Type::Filled);
    image.setFillMethod(engine::Image::FillMethod::Vertical);
    image.setFillOrigin(engine::Image::FillOrigin::Bottom);
    image.setRaycastTarget(false);
    view_.chartBars.emplace_back(&image);
  }
  view_.chart = &area;
  GameObject& empty = kit_.place(card, "NoGames", {kCardSize.x / 2, 720}, {420, 200});
  kit_.icon(empty, "Icon", glyph::kStatistics, {210, 40}, 44, L::kSecondary);
  kit_.label(empty, "Text", "Statistics.Empty", {210, 130}, {420, 100}, 22, L::kSoftInk);
  view_.noGames = &empty;
}

// The best game's board on the left, its caption, score and replay control on the right.
void StatisticsScreen::bestGame(GameObject& card) const {
  GameObject& best = kit_.fill(card, "BestGame");
  GameObject& board = kit_.card(best, "Board", kBoardCentre, {kBoardSide, kBoardSide}, PlayPalette::kBoardFrame, 12);
  for (std::size_t cell = 0; cell < View::kBoardSize * View::kBoardSize; ++cell) {
    const float x = kBoardGap + (kBoardCell + kBoardGap) * static_cast<float>(cell % View::kBoardSize) + kBoardCell / 2;
    const float y = kBoardGap + (kBoardCell + kBoardGap) * static_cast<float>(cell / View::kBoardSize) + kBoardCell / 2;
    const std::string name = "Cell" + std::to_string(cell % View::kBoardSize) + std::to_string(cell / View::kBoardSize);
    GameObject& place = kit_.card(board, name, {x, y}, {kBoardCell, kBoardCell}, PlayPalette::kCell, 6);
    place.GetComponent<engine::Image>()->setRaycastTarget(false);
    GameObject& tile = kit_.fill(place, "Tile");
    auto& image = tile.AddComponent<engine::Image>();
    image.setRaycastTarget(false);
    view_.bestBoardCells[cell] = &image;
  }
  for (int v = 1; v <= 7; ++v) view_.tilePictures[static_cast<std::size_t>(v - 1)] = InterfacePictures::tile(v);
  const float right = (kBoardCentre.x + kBoardSide / 2 + kCardSize.x) / 2;
  const float width = kCardSize.x - kBoardSide - 70;
  kit_.label(best, "Caption", "Statistics.BestGame", {right, kBoardCentre.y - 40}, {width, 28}, 18, L::kSoftInk).caps = true;
  auto& score = kit_.number(best, "Score", {right, kBoardCentre.y + 10}, {width, 60}, 52, L::kInk);
  view_.bestGameScore = &score;
  engine::Button& replay = kit_.button(best, "ReplayButton", {right, kBoardCentre.y + 70}, {width, 52}, L::kSecondary, "playBestReplay");
  kit_.icon(replay.gameObject(), "Icon", glyph::kPlay, {30, 26}, 20, L::kOnInk);
  kit_.label(replay.gameObject(), "Text", "Statistics.WatchReplay", {width / 2 + 14, 26}, {width - 64, 40}, 20, L::kOnInk, true);
  view_.replayButton = &replay.gameObject();
  view_.bestGame = &best;
}

}  // namespace ripen::content
