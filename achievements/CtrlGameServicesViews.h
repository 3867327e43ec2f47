#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"
#include "platform/GameServicesViews.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

class DAchievementHub;

// The game services' views as screens of the game, on "Managers": the achievements view lists
// every achievement of the hub, track by track, a page at a time (its name, its description,
// its progress and whether it is unlocked), and the leaderboard view lists the service's best
// scores. Each is a popup of the interface animator; the close controls and the back key
// close them. While enabled it is the views the game services open (platform::GameServicesViews).
class CtrlGameServicesViews final : public engine::Component,
                                    public engine::NamedOperations,
                                    public platform::GameServicesViews {
 public:
  static constexpr const char* ACHIEVEMENTS_POPUP = "achievementsPopUp";
  static constexpr const char* LEADERBOARD_POPUP = "leaderboardPopUp";
  // Tracks shown on one page of the achievements view.
  static constexpr std::size_t kTracksPerPage = 2;

  // One line of the achievements view.
  struct AchievementRow {
    engine::GameObject* root = nullptr;
    engine::ComponentRef<TextI18N> name;
    engine::ComponentRef<TextI18N> description;
    engine::ComponentRef<engine::Text> progress;
    engine::ComponentRef<engine::Image> bar;
    engine::GameObject* locked = nullptr;
    engine::GameObject* unlocked = nullptr;
  };
  // One line of the leaderboard.
  struct ScoreRow {
    engine::GameObject* root = nullptr;
    engine::ComponentRef<engine::Text> rank;
    engine::ComponentRef<engine::Text> score;
  };

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  // The game services open these.
  void showAchievements() override;
  void showLeaderboard(const std::string& leaderboardId) override;

  // Controls.
  void closeAchievementsView();
  void closeLeaderboardView();
  void nextAchievementsPage();
  void previousAchievementsPage();

  // The page shown (from 0) and the number of pages of the hub's tracks.
  std::size_t page() const { return page_; }
  std::size_t pageCount() const;

  CtrlGameServicesViews();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene fields.
  engine::ComponentRef<engine::Animator> uiAnimator;
  std::vector<AchievementRow> achievementRows;  // kTracksPerPage tracks of three levels
  engine::ComponentRef<engine::Text> pageLabel;
  engine::GameObject* previousPageControl = nullptr;
  engine::GameObject* nextPageControl = nullptr;
  std::vector<ScoreRow> scoreRows;
  engine::GameObject* noScores = nullptr;

 private:
  void showPage();
  void showScores(const std::vector<platform::LeaderboardScore>& scores);
  DAchievementHub* hub() const;
  void setPopUp(const char* parameter, bool shown);

  std::size_t page_ = 0;
  // Emptied when the views go, so that scores loaded late are dropped.
  std::shared_ptr<CtrlGameServicesViews*> alive_;
};

}  // namespace Quillmoor::Ripened
