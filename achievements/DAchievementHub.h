#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "achievements/DAchievement.h"
#include "achievements/DAchievementPropertyOperator.h"
#include "engine/core/NamedOperations.h"
#include "foundation/Singleton.h"
#include "model/GameBoard.h"
#include "model/GameMerge.h"

namespace Quillmoor::Ripened {

// The achievements, on "Managers": game events add to named counters (DAchievementField), and
// the active level of each track (its first visible, locked achievement) unlocks when all of
// its conditions hold: logged, announced as ON_ACHIEVEMENT_COMPLETE, stored, and its counters
// handed on to the next level. One change unlocks at most one level per track.
//
// The tracks are loaded at creation (DAchievementStore): a fresh catalogue when none are
// stored, and a stored track that cannot be read is rebuilt from the catalogue alone. They are
// stored and committed after a fresh build, at every unlock, and when the app pauses or quits;
// and the tracks a turn changed go into the turn's commit of the game in progress (the game
// controller calls stageChangedTracks before it), so a kill loses at most the last turn's counts.
class DAchievementHub final : public Common::Singleton<DAchievementHub>, public engine::NamedOperations {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.DAchievementHub";
  static constexpr std::int32_t ACHIEVEMENT_NUMBER = 11;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Applies ADD or SET to the conditions watching `prop` of every track's active achievement
  // (another operator touches them without changing them).
  void changeVal(const std::string& prop, std::int32_t val, DAchievementPropertyOperator op);
  void incVal(const std::string& prop, std::int32_t amount);
  void setVal(const std::string& prop, std::int32_t val);
  // The next level's conditions take the counters of the completed one's conditions of the same prop.
  static void propagateValuesToNextAchievementInTrack(const DAchievement& completedAchievement,
                                                      DAchievement& nextAchievementInTrack);
  // The PLAY counters of every visible locked achievement back to their initial values; stores the tracks.
  void resetLifetimePlayAchievements();
  // Every unlocked achievement with a game-services identifier that the services have not
  // taken yet, track by track.
  std::vector<DAchievementPtr> getAchievementsNotSyncedWithCloud() const;
  // The position of the track's active achievement (its first visible, locked one); the
  // track's size when it has none.
  static std::size_t activeLevel(const DAchievementTrack& track);
  // Stores every track and commits the store; false when the store did not keep them (logged).
  bool saveAchievements();
  // Writes the tracks changed since they were last written for the next commit of the store,
  // which the caller makes.
  void stageChangedTracks();
  // Writes the changed tracks and commits; true, committing nothing, when none changed.
  bool saveChangedTracks();
  // Fresh tracks from the catalogue, in memory only.
  void createAchievementsTracks();
  // createAchievementsTracks, then saveAchievements.
  void initAchievementsTracks();
  // Empties the stored tracks, so that the next start builds fresh ones, and starts afresh in
  // memory too (so that no later save brings the old progress back).
  void resetAchievements();

  // Bus handlers.
  void onAfterMerge(MergePtr merge);
  void onPieceRotated(BoardPtr board);
  void onNextPieceChanged();
  void onMagicWandPlaced(std::int32_t x, std::int32_t y);

  std::vector<DAchievementTrack> achievementsTracks;

 private:
  void loadAchievementsTracks();
  void registerOnBus();
  void completeAchievement(DAchievementTrack& track, std::size_t level);
  bool stageChanged();

  std::mutex lock_;
  // Per track: changed in memory since it was last written.
  std::vector<bool> changed_;
};

}  // namespace Quillmoor::Ripened
