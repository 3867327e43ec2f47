#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/AsyncResult.h"
#include "foundation/Singleton.h"
#include "platform/Analytics.h"
#include "platform/AppServices.h"
#include "platform/PushMessage.h"
#include "platform/RemoteConfigValue.h"

namespace Quillmoor::Ripened {

// The remote configuration of the reward multipliers, the push messages (only logged), and the
// way to the analytics service.
// At creation it asks the app services whether they can run; on their worker thread it then
// registers the push handlers and the defaults and starts the one fetch. The first read after
// the fetch has finished (on the main thread) activates the fetched values and builds the
// three weight tables and the two score thresholds from them, once.
//
// Readers always get a usable answer: until then, and for good when the services are not
// available, the tables and thresholds are the built-in defaults.
class CtrlFirebase final : public Common::Singleton<CtrlFirebase> {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlFirebase";

  enum class FirebaseConfigStatus { DISABLED = 0, ENABLED = 1, FETCHING = 2, FETCHED = 3, READY = 4 };

  struct FirebaseConfigParameters {
    static constexpr const char* MULTIPLIER_LEVEL_0_VALUE_2 = "multiplier_level_0_value_2";
    static constexpr const char* MULTIPLIER_LEVEL_0_VALUE_3 = "multiplier_level_0_value_3";
    static constexpr const char* MULTIPLIER_LEVEL_0_VALUE_4 = "multiplier_level_0_value_4";
    static constexpr const char* CHANGE_MULTIPLIERS_LEVEL_1 = "multipliers_change_level_1";
    static constexpr const char* MULTIPLIER_LEVEL_1_VALUE_2 = "multiplier_level_1_value_2";
    static constexpr const char* MULTIPLIER_LEVEL_1_VALUE_3 = "multiplier_level_1_value_3";
    static constexpr const char* MULTIPLIER_LEVEL_1_VALUE_4 = "multiplier_level_1_value_4";
    static constexpr const char* CHANGE_MULTIPLIERS_LEVEL_2 = "multipliers_change_level_2";
    static constexpr const char* MULTIPLIER_LEVEL_2_VALUE_2 = "multiplier_level_2_value_2";
    static constexpr const char* MULTIPLIER_LEVEL_2_VALUE_3 = "multiplier_level_2_value_3";
    static constexpr const char* MULTIPLIER_LEVEL_2_VALUE_4 = "multiplier_level_2_value_4";
    static constexpr const char* STORE_VIEO_ITEM_PRICE = "store_video_item";
  };

  // The analytics event names.
  struct FirebaseRipenedEvents {
    static constexpr const char* GAME_START = "game_start";
    static constexpr const char* GAME_OVER = "game_over";
    static constexpr const char* GAME_ON_PIECE_PLACED = "game_onPiecePlaced";
    static constexpr const char* GAME_ON_PLACE_PIECE_FAILED = "game_onPlacePieceFailed";
    static constexpr const char* GAME_ON_PIECE_MERGED = "game_onPieceMerged";
    static constexpr const char* GAME_ON_BOMB = "game_onBomb";
    static constexpr const char* GAME_ON_RECYCLE_BIN = "game_onRecycleBin";
    static constexpr const char* GAME_ON_MAGIC_WAND = "game_onMagicWand";
    static constexpr const char* GAME_ON_MAGIC_WAND_FAILED = "game_onMagicWandFailed";
    static constexpr const char* GAME_ON_PIECE_ROTATE = "game_onPieceRotate";
    static constexpr const char* GAME_ON_MULTIPLY_COINS = "game_onMultiplyCoins";
    static constexpr const char* GAME_ON_PIECE_GRABBED = "game_onPieceGrabbed";
    static constexpr const char* GAME_ON_COINS_CHANGE = "game_onCoinsChange";
    static constexpr const char* GAME_ON_REWARDED_VIDEO_SHOWN = "game_onRewardedVideoShown";
  };

  // The analytics parameter names; every value is a 64-bit integer.
  struct FirebaseRipenedParams {
    static constexpr const char* PLAYER_LEVEL = "player_level";
    static constexpr const char* GAME_XP = "game_xp";
    static constexpr const char* GAME_COMBO = "game_combo";
    static constexpr const char* GAME_MAX_COMBO = "game_max_combo";
    static constexpr const char* GAME_SCORE = "game_score";
    static constexpr const char* GAME_REWARD_MULTIPLIER = "game_reward_multiplier";
    static constexpr const char* GAME_COINS_BALANCE = "game_coins_balance";
    static constexpr const char* GAME_COINS_ADDED = "game_coins_added";
  };

  // Multiplier (2, 3, 4) to weight.
  using Multipliers = std::map<int, int>;

  Multipliers level1Multipliers;  // scores below threshold 1
  Multipliers level2Multipliers;  // from threshold 1 to below threshold 2
  Multipliers level3Multipliers;  // from threshold 2 up

  // The table for a game's final score (the table itself, not a copy). Main thread.
  const Multipliers& GetMultipliers(int score);
  // The scores from which level2Multipliers and level3Multipliers apply.
  int threshold1();
  int threshold2();

  std::string GetStringValue(std::string_view key);
  std::int64_t GetLongValue(std::string_view key);
  double GetDoubleValue(std::string_view key);
  bool GetBoolValue(std::string_view key);

  // Hand an event to the analytics service, whatever the state of the configuration.
  static void LogEvent(std::string_view eventName);
  static void LogEvent(std::string_view eventName, const platform::Analytics::Parameters& parameters);

  FirebaseConfigStatus status() const;
  // Whether the fetched values are active and the tables built from them.
  bool isReady() const { return status() == FirebaseConfigStatus::READY; }
  static std::string_view statusName(FirebaseConfigStatus status);

  CtrlFirebase();
  void Awake() override;

 private:
  // What the dependency check's worker thread hands to the main thread: the fetch task is
  // written first, then the status is published with release semantics. Shared, so that a
  // late answer never reaches a destroyed controller.
  struct Startup {
    std::atomic<FirebaseConfigStatus> status{FirebaseConfigStatus::DISABLED};
    engine::AsyncResult<bool> fetchTask;
  };

  void EnableFirebase();
  static void OnDependenciesChecked(Startup& startup, platform::AppServices::DependencyStatus answer);
  static void InitMessaging();
  static void SetFirebaseDefaults();
  static void FetchConfiguration(Startup& startup);
  static void OnMessageReceived(const platform::PushMessage& message);

  void CheckFetchingCompletion();
  void InitMultipliers();
  Multipliers readBand(const char* weight2, const char* weight3, const char* weight4, const Multipliers& fallback);
  int readNumber(const char* key, std::int64_t lowest, int fallback);
  platform::RemoteConfigValue GetValue(std::string_view key);

  std::shared_ptr<Startup> startup_;
  int threshold1_;
  int threshold2_;
};

}  // namespace Quillmoor::Ripened
