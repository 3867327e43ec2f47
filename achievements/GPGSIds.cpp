/*
 * Fills the game-services identifiers by looking up each one in the build settings under the name
 * of its constant. They are initialised at run time, in the order written here, but with no fixed
 * order relative to globals of other source files, so another global's initialiser should not read
 * them. The catalogue keeps their addresses and reads the texts only when it builds achievements.
 * All are plain strings, so the compiler cannot notice a key paired with the wrong constant.
 */
#include "achievements/GPGSIds.h"

#include "platform/BuildSettings.h"

namespace Quillmoor::Ripened {

using platform::BuildSettings;

// Levels 1 to 3 of the pieces track, for 30, 300 and 3000 merged tiles.
const std::string GPGSIds::achievement_beginner = BuildSettings::gameServicesId("achievement_beginner");
const std::string GPGSIds::achievement_ripener = BuildSettings::gameServicesId("achievement_ripener");
const std::string GPGSIds::achievement_master = BuildSettings::gameServicesId("achievement_master");
// From here to the hexagons each shape has three identifiers for 20, 100 and 1000 merged tiles, in
// the order of tile values 1 to 6.
const std::string GPGSIds::achievement_dot_beginner = BuildSettings::gameServicesId("achievement_dot_beginner");
const std::string GPGSIds::achievement_dot_ripener = BuildSettings::gameServicesId("achievement_dot_ripener");
const std::string GPGSIds::achievement_dot_master = BuildSettings::gameServicesId("achievement_dot_master");
const std::string GPGSIds::achievement_line_beginner = BuildSettings::gameServicesId("achievement_line_beginner");
const std::string GPGSIds::achievement_line_ripener = BuildSettings::gameServicesId("achievement_line_ripener");
const std::string GPGSIds::achievement_line_master = BuildSettings::gameServicesId("achievement_line_master");
const std::string GPGSIds::achievement_triangle_beginner = BuildSettings::gameServicesId("achievement_triangle_beginner");
const std::string GPGSIds::achievement_triangle_ripener = BuildSettings::gameServicesId("achievement_triangle_ripener");
const std::string GPGSIds::achievement_triangle_master = BuildSettings::gameServicesId("achievement_triangle_master");
const std::string GPGSIds::achievement_rectangle_beginner = BuildSettings::gameServicesId("achievement_rectangle_beginner");
const std::string GPGSIds::achievement_rectangle_ripener = BuildSettings::gameServicesId("achievement_rectangle_ripener");
const std::string GPGSIds::achievement_rectangle_master = BuildSettings::gameServicesId("achievement_rectangle_master");
const std::string GPGSIds::achievement_pentagon_beginner = BuildSettings::gameServicesId("achievement_pentagon_beginner");
const std::string GPGSIds::achievement_pentagon_ripener = BuildSettings::gameServicesId("achievement_pentagon_ripener");
const std::string GPGSIds::achievement_pentagon_master = BuildSettings::gameServicesId("achievement_pentagon_master");
const std::string GPGSIds::achievement_hexagon_beginner = BuildSettings::gameServicesId("achievement_hexagon_beginner");
const std::string GPGSIds::achievement_hexagon_ripener = BuildSettings::gameServicesId("achievement_hexagon_ripener");
const std::string GPGSIds::achievement_hexagon_master = BuildSettings::gameServicesId("achievement_hexagon_master");
// The E tiles, value 7, use the same steps as the shapes; the key has a lower-case e, unlike the
// counter name "E".
const std::string GPGSIds::achievement_e_beginner = BuildSettings::gameServicesId("achievement_e_beginner");
const std::string GPGSIds::achievement_e_ripener = BuildSettings::gameServicesId("achievement_e_ripener");
const std::string GPGSIds::achievement_e_master = BuildSettings::gameServicesId("achievement_e_master");
// From here on the thresholds are 20, 50 and 1000 uses, and the level word comes before the
// subject in the key.
const std::string GPGSIds::achievement_beginner_rotator = BuildSettings::gameServicesId("achievement_beginner_rotator");
const std::string GPGSIds::achievement_great_rotator = BuildSettings::gameServicesId("achievement_great_rotator");
const std::string GPGSIds::achievement_master_rotator = BuildSettings::gameServicesId("achievement_master_rotator");
// These belong to the track that counts on "recycleBin", one for each next piece thrown away.
const std::string GPGSIds::achievement_beginner_recycler = BuildSettings::gameServicesId("achievement_beginner_recycler");
const std::string GPGSIds::achievement_great_recycler = BuildSettings::gameServicesId("achievement_great_recycler");
const std::string GPGSIds::achievement_master_recycler = BuildSettings::gameServicesId("achievement_master_recycler");
// The wand levels have no common word in their keys; the catalogue's order alone makes apprentice
// level 1, magician level 2 and grand_wizard level 3.
const std::string GPGSIds::achievement_apprentice = BuildSettings::gameServicesId("achievement_apprentice");
const std::string GPGSIds::achievement_magician = BuildSettings::gameServicesId("achievement_magician");
const std::string GPGSIds::achievement_grand_wizard = BuildSettings::gameServicesId("achievement_grand_wizard");
// Identifies a leaderboard and not an achievement, so it has no place in the catalogue's table.
const std::string GPGSIds::leaderboard_ripened_leaders = BuildSettings::gameServicesId("leaderboard_ripened_leaders");

}  // namespace Quillmoor::Ripened
