#pragma once

#include "content/InterfaceKit.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}
namespace Quillmoor::Ripened {
class CtrlStatisticsView;
}

namespace ripen::content {

// The statistics screen of the play scene and the home screen's control that opens it: the
// contents of the "StatisticsPopUp" card, wired to the CtrlStatisticsView on "Managers".
//
//   StatisticsPopUp/Card  Figures (Games, Best, Average, Median, Moves, Tiles, Explosions, Combo,
//                         Coins, Time, TakeBacks: each Caption and Value), TilesMerged (Tile1 .. Tile7: Icon
//                         and Count), LastScores (Caption, Top, Chart with Bar0 .. Bar49), NoGames,
//                         BestGame (Board with Cell00 .. Cell44, Caption, Score,
//                         ReplayButton)
class StatisticsScreen {
 public:
  static constexpr engine::Vector2 kCardSize{500, 900};
  static constexpr const char* kPopUp = "StatisticsPopUp";

  StatisticsScreen(const InterfaceKit& kit, Quillmoor::Ripened::CtrlStatisticsView& view) : kit_(kit), view_(view) {}

  // "StatisticsButton", in the row of the game services' controls below the play button.
  void homeControl(engine::GameObject& homeScreen) const;
  void build(engine::GameObject& card) const;

 private:
  void figures(engine::GameObject& card) const;
  void tilesMerged(engine::GameObject& card) const;
  void chart(engine::GameObject& card) const;
  void bestGame(engine::GameObject& card) const;

  const InterfaceKit& kit_;
  Quillmoor::Ripened::CtrlStatisticsView& view_;
};

}  // namespace ripen::content
