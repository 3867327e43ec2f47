#pragma once

#include <array>
#include <string>

namespace Quillmoor::Ripened {

// The catalogue of event names: the only names the bus carries. Each value is the name of
// the listeners' handler.
struct Events {
  static inline const std::string ON_ROTATE_PIECE = "onRotatePiece";
  static inline const std::string ON_PIECE_ROTATED = "onPieceRotated";
  static inline const std::string ON_PLACE_PIECE = "onPlacePiece";
  static inline const std::string ON_PIECE_PLACED = "onPiecePlaced";
  static inline const std::string ON_PLACE_PIECE_FAILED = "onPlacePieceFailed";
  static inline const std::string ON_NEXT_PIECE = "onNextPiece";
  static inline const std::string ON_BEFORE_MERGE = "onBeforeMerge";
  static inline const std::string ON_AFTER_MERGE = "onAfterMerge";
  static inline const std::string ON_BEFORE_BOMB = "onBeforeBomb";
  static inline const std::string ON_AFTER_BOMB = "onAfterBomb";
  static inline const std::string ON_COMBO_STREAK = "onComboStreak";
  static inline const std::string ON_CHANGE_NEXT_PIECE = "onChangeNextPiece";
  static inline const std::string ON_NEXT_PIECE_CHANGED = "onNextPieceChanged";
  static inline const std::string ON_ACTIVATE_MAGIC_WAND = "onActivateMagicWand";
  static inline const std::string ON_PLACE_MAGIC_WAND = "onPlaceMagicWand";
  static inline const std::string ON_MAGIC_WAND_BEFORE_PLACED = "onMagicWandBeforePlaced";
  static inline const std::string ON_MAGIC_WAND_PLACED = "onMagicWandPlaced";
  static inline const std::string ON_MAGIC_WAND_FAILED = "onMagicWandFailed";
  static inline const std::string ON_GAME_STATE_CHANGE = "onGameStateChange";
  static inline const std::string ON_HIGHSCORE = "onHighscore";
  static inline const std::string ON_ADS_CONSENT_CHANGE = "onAdsConsentChange";
  static inline const std::string ON_DRAG_START = "onDragStart";
  static inline const std::string ON_DRAG_STOP = "onDragStop";
  static inline const std::string ON_TAP = "onTap";
  static inline const std::string ON_HOME = "onHome";
  static inline const std::string ON_RESTART = "onRestart";
  static inline const std::string ON_COINS_DOUBLED = "onCoinsDoubled";
  static inline const std::string ON_COINS_CHANGE = "onCoinsChange";
  static inline const std::string ON_ACHIEVEMENT_COMPLETE = "onAchievementComplete";
  static inline const std::string ON_REWARDED_VIDEO_SHOWN = "onRewardedVideoShown";

  static const std::array<std::string, 30>& All();
};

}  // namespace Quillmoor::Ripened
