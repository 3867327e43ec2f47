#include "foundation/Events.h"

namespace Quillmoor::Ripened {

const std::array<std::string, 30>& Events::All() {
  static const std::array<std::string, 30> all = {
      ON_ROTATE_PIECE,
      ON_PIECE_ROTATED,
      ON_PLACE_PIECE,
      ON_PIECE_PLACED,
      ON_PLACE_PIECE_FAILED,
      ON_NEXT_PIECE,
      ON_BEFORE_MERGE,
      ON_AFTER_MERGE,
      ON_BEFORE_BOMB,
      ON_AFTER_BOMB,
      ON_COMBO_STREAK,
      ON_CHANGE_NEXT_PIECE,
      ON_NEXT_PIECE_CHANGED,
      ON_ACTIVATE_MAGIC_WAND,
      ON_PLACE_MAGIC_WAND,
      ON_MAGIC_WAND_BEFORE_PLACED,
      ON_MAGIC_WAND_PLACED,
      ON_MAGIC_WAND_FAILED,
      ON_GAME_STATE_CHANGE,
      ON_HIGHSCORE,
      ON_ADS_CONSENT_CHANGE,
      ON_DRAG_START,
      ON_DRAG_STOP,
      ON_TAP,
      ON_HOME,
      ON_RESTART,
      ON_COINS_DOUBLED,
      ON_COINS_CHANGE,
      ON_ACHIEVEMENT_COMPLETE,
      ON_REWARDED_VIDEO_SHOWN,
  };
  return all;
}

}  // namespace Quillmoor::Ripened
