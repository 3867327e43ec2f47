/*
 * Fills and opens the achievements and leaderboard popups from fixed sets of scene rows.
 * Achievements are read from the hub each time a page is drawn, so the page index is the only view
 * state kept between calls. Scores arrive later: the request's callback hands them to the
 * main-thread dispatcher, and they are shown only if this component still exists by then. Opening,
 * closing and paging all go through the same few helpers, which skip scene references that are not
 * set.
 */
#include "achievements/CtrlGameServicesViews.h"

#include <algorithm>
#include <utility>

#include "achievements/AchievementProgress.h"
#include "achievements/AchievementTexts.h"
#include "achievements/DAchievementHub.h"
#include "engine/core/GameObject.h"
#include "engine/time/MainThreadDispatcher.h"

namespace Quillmoor::Ripened {

namespace {

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void setText(const engine::ComponentRef<engine::Text>& label, std::string text) {
  if (engine::Text* shown = label.get()) shown->setText(std::move(text));
}

void setText(const engine::ComponentRef<TextI18N>& label, std::string text) {
  if (TextI18N* shown = label.get()) shown->setText(std::move(text));
}

}  // namespace

const engine::HandlerTable& CtrlGameServicesViews::classHandlers() {
  using C = CtrlGameServicesViews;
  // Built on the first call and shared by all instances; the strings are the names by which the
  // controls' operations are found, so renaming one here cuts off whatever refers to it.
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("closeAchievementsView", &C::closeAchievementsView)
                                                .on("closeLeaderboardView", &C::closeLeaderboardView)
                                                .on("nextAchievementsPage", &C::nextAchievementsPage)
                                                .on("previousAchievementsPage", &C::previousAchievementsPage);
  return table;
}

// The shared pointer holds the address of this component and serves as a life token: callbacks
// keep a weak pointer to it, which stops locking once OnDestroy resets it.
CtrlGameServicesViews::CtrlGameServicesViews() : alive_(std::make_shared<CtrlGameServicesViews*>(this)) {}

void CtrlGameServicesViews::OnEnable() { platform::GameServicesViews::Binding::Use(this); }

void CtrlGameServicesViews::OnDisable() {
  // Clears the binding only while it still points here, so that disabling this component does not
  // unbind another one that has taken over since.
  if (platform::GameServicesViews::current() == this) platform::GameServicesViews::Binding::Use(nullptr);
}

void CtrlGameServicesViews::OnDestroy() { alive_.reset(); }

DAchievementHub* CtrlGameServicesViews::hub() const { return gameObject().GetComponent<DAchievementHub>(); }

void CtrlGameServicesViews::setPopUp(const char* parameter, bool shown) {
  if (engine::Animator* animator = uiAnimator.get()) animator->SetBool(parameter, shown);
}

// ---- achievements ----

void CtrlGameServicesViews::showAchievements() {
  page_ = 0;
  showPage();
  setPopUp(ACHIEVEMENTS_POPUP, true);
}

void CtrlGameServicesViews::closeAchievementsView() { setPopUp(ACHIEVEMENTS_POPUP, false); }

std::size_t CtrlGameServicesViews::pageCount() const {
  const DAchievementHub* achievements = hub();
  const std::size_t tracks = achievements ? achievements->achievementsTracks.size() : 0;
  // Rounds up: 5 tracks at 2 a page give (5 + 1) / 2 = 3 pages. No hub or no tracks still gives 1,
  // so the label reads "1 / 1" and showPage can subtract 1 from the count without wrapping.
  return std::max<std::size_t>(1, (tracks + kTracksPerPage - 1) / kTracksPerPage);
}

void CtrlGameServicesViews::nextAchievementsPage() {
  // Compared with page_ + 1 because the index starts at 0: with 3 pages, index 2 is the last one
  // and the call changes nothing.
  if (page_ + 1 >= pageCount()) return;
  ++page_;
  showPage();
}

void CtrlGameServicesViews::previousAchievementsPage() {
  // The index is unsigned, so going below 0 would wrap to a huge page number.
  if (page_ == 0) return;
  --page_;
  showPage();
}

// The rows take the levels of the page's tracks in order; rows left over are hidden.
void CtrlGameServicesViews::showPage() {
  const DAchievementHub* achievements = hub();
  const std::size_t pages = pageCount();
  // The hub may hold fewer tracks than when the page was chosen, so the index is pulled back to
  // the last existing page.
  page_ = std::min(page_, pages - 1);
  std::size_t row = 0;
  if (achievements) {
    const auto& tracks = achievements->achievementsTracks;
    // The last page may be partly full: with 3 tracks, page index 1 covers tracks 2 to min(3, 4) -
    // 1, that is track 2 alone.
    const std::size_t last = std::min(tracks.size(), (page_ + 1) * kTracksPerPage);
    for (std::size_t t = page_ * kTracksPerPage; t < last; ++t) {
      // Stops when the rows run out, so levels beyond the rows of the scene are not shown.
      for (std::size_t level = 0; level < tracks[t].size() && row < achievementRows.size(); ++level) {
        const DAchievementPtr& achievement = tracks[t][level];
        // A null level takes no row, but the level index still advances, so the levels after it
        // keep their own numbers.
        if (!achievement) continue;
        const AchievementRow& shown = achievementRows[row++];
        const AchievementProgress progress = AchievementProgress::of(tracks[t], level);
        setText(shown.name, AchievementTexts::name(*achievement, level));
        setText(shown.description, AchievementTexts::description(*achievement));
        setText(shown.progress, std::to_string(progress.counter) + " / " + std::to_string(progress.threshold));
        if (engine::Image* bar = shown.bar.get()) bar->setFillAmount(progress.fraction());
        setShown(shown.unlocked, achievement->isUnlocked);
        setShown(shown.locked, !achievement->isUnlocked);
        setShown(shown.root, true);
      }
    }
  }
  for (; row < achievementRows.size(); ++row) setShown(achievementRows[row].root, false);
  setText(pageLabel, std::to_string(page_ + 1) + " / " + std::to_string(pages));
  setShown(previousPageControl, page_ > 0);
  setShown(nextPageControl, page_ + 1 < pages);
}

// ---- leaderboard ----

// The rows fill in once the service has answered.
void CtrlGameServicesViews::showLeaderboard(const std::string& leaderboardId) {
  // Rows of an earlier opening are hidden first; otherwise old scores would stay visible until the
  // new answer comes.
  for (const ScoreRow& row : scoreRows) setShown(row.root, false);
  setShown(noScores, false);
  setPopUp(LEADERBOARD_POPUP, true);
  platform::GameServices* services = platform::GameServices::current();
  const auto dispatcher = engine::MainThreadDispatcher::current();
  if (!services || !dispatcher) return;
  // The callback holds a weak token instead of the component, and its own reference to the
  // dispatcher, so it can run after the component has gone and touches the scene only from the
  // queued task.
  services->loadScores(leaderboardId, [target = std::weak_ptr<CtrlGameServicesViews*>(alive_),
                                       dispatcher](std::vector<platform::LeaderboardScore> scores) {
    dispatcher->Enqueue([target, scores = std::move(scores)] {
      if (auto alive = target.lock()) (*alive)->showScores(scores);
    });
  });
}

void CtrlGameServicesViews::closeLeaderboardView() { setPopUp(LEADERBOARD_POPUP, false); }

void CtrlGameServicesViews::showScores(const std::vector<platform::LeaderboardScore>& scores) {
  // Walks the rows, not the scores: surplus scores are ignored and surplus rows hidden. With 10
  // rows and 3 scores, rows 0 to 2 are filled and 3 to 9 hidden.
  for (std::size_t i = 0; i < scoreRows.size(); ++i) {
    const bool filled = i < scores.size();
    if (filled) {
      setText(scoreRows[i].rank, std::to_string(scores[i].rank) + ".");
      setText(scoreRows[i].score, std::to_string(scores[i].value));
    }
    setShown(scoreRows[i].root, filled);
  }
  setShown(noScores, scores.empty());
}

}  // namespace Quillmoor::Ripened
