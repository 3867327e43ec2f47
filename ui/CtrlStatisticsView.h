#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/GameReplay.h"
#include "model/PlayerStatistics.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

// The statistics screen, on "Managers" beside the game controller: a popup of the interface
// animator that shows the figures of every finished game as the model keeps them
// (GameModel::lifetimeStatistics), a chart of the last scores and the board of the best game as
// it ended, with a control that plays the best game's replay when one is kept (the replay scene,
// which closes back to this scene). Each opening reads the figures and the kept replay afresh;
// the close control and the back key close it.
class CtrlStatisticsView final : public engine::Component, public engine::NamedOperations {
 public:
  static constexpr const char* STATISTICS_POPUP = "statisticsPopUp";
  static constexpr std::size_t kBoardSize = 5;

  // The figures shown as numbers, in the order of `figures`.
  enum Shown : std::size_t {
    GAMES,
    BEST,
    AVERAGE,
    MEDIAN,
    MOVES,
    TILES,
    EXPLOSIONS,
    COMBO,
    COINS,
    TAKE_BACKS,
    SHOWN_COUNT
  };

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  // Controls.
  void showStatistics();
  void closeStatisticsView();
  void playBestReplay();

  // Shows these figures on the screen's labels, chart and board.
  void show(const PlayerStatistics& statistics);

  // Scene fields.
  engine::ComponentRef<engine::Animator> uiAnimator;
  std::array<engine::ComponentRef<engine::Text>, SHOWN_COUNT> figures;
  engine::ComponentRef<TextI18N> timePlayed;  // "{0} h {1} min"
  std::array<engine::ComponentRef<engine::Text>, GamePiece::E> tilesMerged;
  // One bar per last score, oldest first, each filled from the bottom by its share of the top.
  std::vector<engine::ComponentRef<engine::Image>> chartBars;
  engine::ComponentRef<engine::Text> chartTop;  // the score the full height stands for
  engine::GameObject* chart = nullptr;
  engine::GameObject* noGames = nullptr;
  engine::GameObject* bestGame = nullptr;
  engine::ComponentRef<engine::Text> bestGameScore;
  // Row by row from the top; each cell's image shows the picture of its tile's value, or hides.
  std::array<engine::ComponentRef<engine::Image>, kBoardSize * kBoardSize> bestBoardCells;
  std::array<std::shared_ptr<const engine::Picture>, GamePiece::E> tilePictures;
  engine::GameObject* replayButton = nullptr;  // shown while a best game's replay is kept

 private:
  void showChart(const std::vector<std::int32_t>& scores);
  void showBoard(const GameBoard* board);
  void setPopUp(bool shown);

  std::shared_ptr<const GameReplay> bestReplay_;
};

}  // namespace Quillmoor::Ripened
