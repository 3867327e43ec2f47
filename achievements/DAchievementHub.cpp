#include "achievements/DAchievementHub.h"

#include <algorithm>
#include <limits>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementField.h"
#include "achievements/DAchievementStore.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

constexpr const char* kCompleteLog = "achivement complete!!!!!!!!!!!!!!!!!!!!!!!!>>>>>>>>>>>>";

// A counter stops at the ends of its range instead of wrapping round.
std::int32_t saturatingAdd(std::int32_t value, std::int32_t amount) {
  // The sum is formed in 64 bits, where two int32 values cannot overflow: 2147483647 + 1 gives
  // 2147483648, which is then clamped to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const engine::HandlerTable& DAchievementHub::classHandlers() {
  using C = DAchievementHub;
  // StartListening receives the event and this object but no method; the handlers are bound to
  // their names here.
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("onAfterMerge", &C::onAfterMerge)
                                                .on("onPieceRotated", &C::onPieceRotated)
                                                .on("onNextPieceChanged", &C::onNextPieceChanged)
                                                .on("onMagicWandPlaced", &C::onMagicWandPlaced);
  return table;
}

// ---- creation, first frame, pause and quit ----

void DAchievementHub::Awake() { loadAchievementsTracks(); }

// Subscribing waits until Awake has filled the tracks, since changeVal on an empty list would drop
// the event's count.
void DAchievementHub::Start() { registerOnBus(); }

void DAchievementHub::OnApplicationPause(bool paused) {
  // A call with false means that the app resumes, and then there is nothing new to store.
  if (paused) saveAchievements();
}

void DAchievementHub::OnApplicationQuit() { saveAchievements(); }

void DAchievementHub::registerOnBus() {
  for (const std::string* event : {&Events::ON_AFTER_MERGE, &Events::ON_PIECE_ROTATED, &Events::ON_NEXT_PIECE_CHANGED,
                                   &Events::ON_MAGIC_WAND_PLACED}) {
    EventManager::StartListening(*event, this);
  }
}

void DAchievementHub::loadAchievementsTracks() {
  if (!DAchievementStore::isStored()) {
    DAchievementStore::keepAsideUnmarked(ACHIEVEMENT_NUMBER);
    initAchievementsTracks();
    return;
  }
  achievementsTracks.assign(ACHIEVEMENT_NUMBER, {});
  changed_.assign(ACHIEVEMENT_NUMBER, false);
  bool rebuilt = false;
  for (std::size_t i = 0; i < achievementsTracks.size(); ++i) {
    std::optional<DAchievementTrack> stored = DAchievementStore::read(i);
    rebuilt = rebuilt || !stored;
    achievementsTracks[i] = stored ? std::move(*stored) : DAchievementCatalogue::track(i);
  }
  if (rebuilt) saveAchievements();
}

// ---- storage ----

bool DAchievementHub::saveAchievements() {
  std::lock_guard guard(lock_);
  const bool written = DAchievementStore::write(achievementsTracks);
  if (written) changed_.assign(achievementsTracks.size(), false);
  return written;
}

// Whether any track was written.
bool DAchievementHub::stageChanged() {
  bool staged = false;
  for (std::size_t i = 0; i < changed_.size() && i < achievementsTracks.size(); ++i) {
    if (!changed_[i]) continue;
    DAchievementStore::stage(i, achievementsTracks[i]);
    changed_[i] = false;
    staged = true;
  }
  return staged;
}

void DAchievementHub::stageChangedTracks() {
  std::lock_guard guard(lock_);
  stageChanged();
}

bool DAchievementHub::saveChangedTracks() {
  std::lock_guard guard(lock_);
  return !stageChanged() || DAchievementStore::commit(achievementsTracks.size());
}

void DAchievementHub::createAchievementsTracks() {
  achievementsTracks = DAchievementCatalogue::tracks();
  changed_.assign(achievementsTracks.size(), false);
}

void DAchievementHub::initAchievementsTracks() {
  createAchievementsTracks();
  saveAchievements();
}

void DAchievementHub::resetAchievements() {
  std::lock_guard guard(lock_);
  // Erasing is followed by createAchievementsTracks and not initAchievementsTracks: the latter
  // saves, which would lock the held mutex again and put text back under the emptied keys.
  DAchievementStore::erase(ACHIEVEMENT_NUMBER);
  createAchievementsTracks();
}

// ---- counters ----

std::size_t DAchievementHub::activeLevel(const DAchievementTrack& track) {
  // Null, hidden and unlocked entries are skipped and do not end the search, so the active level
  // may lie behind them.
  const auto active = std::find_if(track.begin(), track.end(), [](const DAchievementPtr& achievement) {
    return achievement && achievement->isVisible && !achievement->isUnlocked;
  });
  return static_cast<std::size_t>(active - track.begin());
}

void DAchievementHub::changeVal(const std::string& prop, std::int32_t val, DAchievementPropertyOperator op) {
  changed_.resize(achievementsTracks.size(), false);
  for (std::size_t index = 0; index < achievementsTracks.size(); ++index) {
    DAchievementTrack& track = achievementsTracks[index];
    const std::size_t level = activeLevel(track);
    if (level == track.size()) continue;
    DAchievement& achievement = *track[level];
    bool touched = false;
    for (DAchievementCondition& condition : achievement.conditions) {
      if (condition.prop != prop) continue;
      touched = true;
      if (op == DAchievementPropertyOperator::ADD) condition.value = saturatingAdd(condition.value, val);
      if (op == DAchievementPropertyOperator::SET) condition.value = val;
    }
    if (!touched) continue;
    if (achievement.isCompleted()) completeAchievement(track, level);
    changed_[index] = true;  // after an unlock's write: the next level's carried-over counters
  }
}

void DAchievementHub::completeAchievement(DAchievementTrack& track, std::size_t level) {
  // A shared pointer of its own keeps the achievement alive while the event's listeners run.
  const DAchievementPtr achievement = track[level];
  engine::Debug::Log(kCompleteLog + achievement->name);
  // Set before the event and the save, so that listeners see the achievement unlocked and the
  // stored text records it.
  achievement->isUnlocked = true;
  EventManager::SendEvent(Events::ON_ACHIEVEMENT_COMPLETE, {achievement});
  saveAchievements();
  // The last level has no successor to hand its counters to.
  if (level + 1 < track.size() && track[level + 1]) {
    propagateValuesToNextAchievementInTrack(*achievement, *track[level + 1]);
  }
}

void DAchievementHub::incVal(const std::string& prop, std::int32_t amount) {
  changeVal(prop, amount, DAchievementPropertyOperator::ADD);
}

void DAchievementHub::setVal(const std::string& prop, std::int32_t val) {
  changeVal(prop, val, DAchievementPropertyOperator::SET);
}

void DAchievementHub::propagateValuesToNextAchievementInTrack(const DAchievement& completedAchievement,
                                                              DAchievement& nextAchievementInTrack) {
  for (const DAchievementCondition& completed : completedAchievement.conditions) {
    for (DAchievementCondition& next : nextAchievementInTrack.conditions) {
      // The counter is replaced, not added to, because levels count from the same start: after 22
      // dots the next level shows 22 of 100, not 0.
      if (next.prop == completed.prop) next.value = completed.value;
    }
  }
}

void DAchievementHub::resetLifetimePlayAchievements() {
  for (DAchievementTrack& track : achievementsTracks) {
    for (const DAchievementPtr& achievement : track) {
      // Unlocked achievements keep the counters they finished with.
      if (!achievement || !achievement->isVisible || achievement->isUnlocked) continue;
      for (DAchievementCondition& condition : achievement->conditions) {
        if (condition.lifetime == DAchievementLifetime::PLAY) condition.reset();
      }
    }
  }
  saveAchievements();
}

// The result shares its achievements with the tracks, so a flag set through it changes the kept
// achievement and goes into the next save.
std::vector<DAchievementPtr> DAchievementHub::getAchievementsNotSyncedWithCloud() const {
  std::vector<DAchievementPtr> notSynced;
  for (const DAchievementTrack& track : achievementsTracks) {
    for (const DAchievementPtr& achievement : track) {
      if (achievement && achievement->googlePlayID && achievement->isUnlocked && !achievement->googlePlaySynced) {
        notSynced.push_back(achievement);
      }
    }
  }
  return notSynced;
}

// ---- bus handlers ----

void DAchievementHub::onAfterMerge(MergePtr merge) {
  if (!merge) return;
  // A merge of 3 tiles of value 2 adds 3 to "two" and then 3 to "pieces"; a value outside 1 to 7
  // counts for "pieces" alone.
  if (const auto field = fieldOfTileValue(merge->value)) incVal(std::string(fieldName(*field)), merge->count);
  incVal(std::string(fieldName(DAchievementField::pieces)), merge->count);
}

void DAchievementHub::onPieceRotated(BoardPtr) { incVal(std::string(fieldName(DAchievementField::rotate)), 1); }

void DAchievementHub::onNextPieceChanged() { incVal(std::string(fieldName(DAchievementField::recycleBin)), 1); }

void DAchievementHub::onMagicWandPlaced(std::int32_t, std::int32_t) {
  incVal(std::string(fieldName(DAchievementField::magicWand)), 1);
}

}  // namespace Quillmoor::Ripened
