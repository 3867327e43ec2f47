/*
 * Declares one string constant for each achievement and one for the leaderboard, with no logic of
 * its own. The members are static and only declared here, so exactly one source file has to define
 * them; a name added here without a definition fails at link time once it is used. Static objects
 * in other source files should not read them while they are being built, because the language does
 * not fix the order of initialisation between source files.
 */
#pragma once

#include <string>

namespace Quillmoor::Ripened {

// The identifiers of the achievements and of the high-score leaderboard on the game services.
// They are build settings (RIPEN_GPGS_<NAME>, platform/BuildSettings.h), read once at start-up.
class GPGSIds {
 public:
  static const std::string achievement_beginner;
  static const std::string achievement_ripener;
  static const std::string achievement_master;
  static const std::string achievement_dot_beginner;
  static const std::string achievement_dot_ripener;
  static const std::string achievement_dot_master;
  static const std::string achievement_line_beginner;
  static const std::string achievement_line_ripener;
  static const std::string achievement_line_master;
  static const std::string achievement_triangle_beginner;
  static const std::string achievement_triangle_ripener;
  static const std::string achievement_triangle_master;
  static const std::string achievement_rectangle_beginner;
  static const std::string achievement_rectangle_ripener;
  static const std::string achievement_rectangle_master;
  static const std::string achievement_pentagon_beginner;
  static const std::string achievement_pentagon_ripener;
  static const std::string achievement_pentagon_master;
  static const std::string achievement_hexagon_beginner;
  static const std::string achievement_hexagon_ripener;
  static const std::string achievement_hexagon_master;
  static const std::string achievement_e_beginner;
  static const std::string achievement_e_ripener;
  static const std::string achievement_e_master;
  // The tier names change here to beginner, great and master, and the tier now comes before the
  // subject, so the names do not follow one pattern.
  static const std::string achievement_beginner_rotator;
  static const std::string achievement_great_rotator;
  static const std::string achievement_master_rotator;
  static const std::string achievement_beginner_recycler;
  static const std::string achievement_great_recycler;
  static const std::string achievement_master_recycler;
  static const std::string achievement_apprentice;
  static const std::string achievement_magician;
  static const std::string achievement_grand_wizard;
  // This has the same type as the achievement identifiers, so the compiler cannot catch one passed
  // in place of the other.
  static const std::string leaderboard_ripened_leaders;
};

}  // namespace Quillmoor::Ripened
