#pragma once

#include "content/InterfaceKit.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}
namespace Quillmoor::Ripened {
class CtrlGameServicesViews;
}

namespace ripen::content {

// The game services' screens of the play scene and the home screen's controls that open them:
// the contents of the "AchievementsPopUp" and "LeaderboardPopUp" cards, wired to the
// CtrlGameServicesViews on "Managers".
//
//   AchievementsPopUp/Card  Row0 .. Row5 (LockedIcon, UnlockedIcon, Name, Description, Bar,
//                           Progress), PreviousPage, Page, NextPage
//   LeaderboardPopUp/Card   Score0 .. Score9 (Rank, Score), NoScores
class GameServicesScreens {
 public:
  static constexpr engine::Vector2 kCardSize{500, 900};

  GameServicesScreens(const InterfaceKit& kit, Quillmoor::Ripened::CtrlGameServicesViews& views)
      : kit_(kit), views_(views) {}

  // "AchievementsButton" and "LeaderboardButton", below the play button.
  void homeControls(engine::GameObject& homeScreen) const;
  void achievements(engine::GameObject& card) const;
  void leaderboard(engine::GameObject& card) const;

 private:
  void achievementRow(engine::GameObject& card, int index, engine::Vector2 centre) const;
  void scoreRow(engine::GameObject& card, int index, engine::Vector2 centre) const;

  const InterfaceKit& kit_;
  Quillmoor::Ripened::CtrlGameServicesViews& views_;
};

}  // namespace ripen::content
