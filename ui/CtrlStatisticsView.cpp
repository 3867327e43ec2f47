#include "ui/CtrlStatisticsView.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "model/ReplayRecord.h"
#include "scene/CtrlGame.h"
#include "scene/ReplayRequest.h"

namespace Quillmoor::Ripened {

namespace {

using Figure = PlayerStatistics::Figure;

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void setText(const engine::ComponentRef<engine::Text>& label, std::string text) {
  if (engine::Text* shown = label.get()) shown->setText(std::move(text));
}

std::string rounded(std::optional<double> value) { return value ? std::to_string(std::lround(*value)) : "-"; }

}  // namespace

const engine::HandlerTable& CtrlStatisticsView::classHandlers() {
  using C = CtrlStatisticsView;
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("showStatistics", &C::showStatistics)
                                                .on("closeStatisticsView", &C::closeStatisticsView)
                                                .on("playBestReplay", &C::playBestReplay);
  return table;
}

void CtrlStatisticsView::showStatistics() {
  const CtrlGame* game = gameObject().GetComponent<CtrlGame>();
  show(game && game->model ? game->model->lifetimeStatistics() : PlayerStatistics{});
  bestReplay_ = ReplayRecord::load().best;
  setShown(replayButton, bestReplay_ != nullptr);
  setPopUp(true);
}

void CtrlStatisticsView::playBestReplay() {
  if (!bestReplay_) {
    engine::Debug::LogWarning("CtrlStatisticsView: no best game's replay is kept");
    return;
  }
  ReplayRequest::open(bestReplay_);
}

void CtrlStatisticsView::closeStatisticsView() { setPopUp(false); }

void CtrlStatisticsView::setPopUp(bool shown) {
  if (engine::Animator* animator = uiAnimator.get()) animator->SetBool(STATISTICS_POPUP, shown);
}

void CtrlStatisticsView::show(const PlayerStatistics& statistics) {
  const auto& tiles = statistics.tilesMerged();
  setText(figures[GAMES], std::to_string(statistics.figure(Figure::GAMES_PLAYED)));
  setText(figures[BEST], std::to_string(statistics.figure(Figure::BEST_SCORE)));
  setText(bestGameScore, std::to_string(statistics.figure(Figure::BEST_SCORE)));
  setText(figures[AVERAGE], rounded(statistics.averageScore()));
  setText(figures[MEDIAN], rounded(statistics.medianScore()));
  setText(figures[MOVES], std::to_string(statistics.figure(Figure::MOVES)));
  setText(figures[TILES], std::to_string(std::accumulate(tiles.begin(), tiles.end(), std::int64_t{0})));
  setText(figures[EXPLOSIONS], std::to_string(statistics.figure(Figure::EXPLOSIONS)));
  setText(figures[COMBO], std::to_string(statistics.figure(Figure::LONGEST_COMBO)));
  setText(figures[COINS], std::to_string(statistics.figure(Figure::COINS_WON)));
  setText(figures[TAKE_BACKS], std::to_string(statistics.figure(Figure::TAKE_BACK_GAMES)));
  const std::int32_t minutes = statistics.figure(Figure::SECONDS_PLAYED) / 60;
  if (TextI18N* time = timePlayed.get()) time->format(std::to_string(minutes / 60), std::to_string(minutes % 60));
  for (std::size_t v = 0; v < tilesMerged.size(); ++v) setText(tilesMerged[v], std::to_string(tiles[v]));
  const bool played = statistics.figure(Figure::GAMES_PLAYED) > 0;
  setShown(noGames, !played);
  setShown(chart, played);
  setShown(bestGame, played);
  showChart(statistics.lastScores());
  showBoard(statistics.bestBoard().get());
}

// The newest score takes the last bar; bars without a score stay empty.
void CtrlStatisticsView::showChart(const std::vector<std::int32_t>& scores) {
  const std::int32_t top = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
  setText(chartTop, std::to_string(top));
  const std::size_t first = chartBars.size() - std::min(chartBars.size(), scores.size());
  const std::size_t skipped = scores.size() - std::min(chartBars.size(), scores.size());
  for (std::size_t i = 0; i < chartBars.size(); ++i) {
    engine::Image* bar = chartBars[i].get();
    if (!bar) continue;
    const bool filled = i >= first && top > 0;
    bar->setFillAmount(filled ? static_cast<float>(scores[skipped + i - first]) / static_cast<float>(top) : 0.0f);
  }
}

void CtrlStatisticsView::showBoard(const GameBoard* board) {
  for (std::size_t cell = 0; cell < bestBoardCells.size(); ++cell) {
    engine::Image* image = bestBoardCells[cell].get();
    if (!image) continue;
    const auto x = static_cast<std::int32_t>(cell % kBoardSize);
    const auto y = static_cast<std::int32_t>(cell / kBoardSize);
    const PiecePtr tile = board && board->size() == static_cast<std::int32_t>(kBoardSize) ? board->pieces(x, y) : nullptr;
    const bool shown = tile && tile->value >= 1 && tile->value <= GamePiece::E;
    if (shown) image->setSprite(tilePictures[static_cast<std::size_t>(tile->value - 1)]);
    image->gameObject().SetActive(shown);
  }
}

}  // namespace Quillmoor::Ripened
