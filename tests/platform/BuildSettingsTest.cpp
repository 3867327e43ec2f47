/*
 * Checks which build settings the environment may change: the record passwords stay fixed, while a
 * game services identifier can be replaced. Both tests read the value first and set the variable
 * afterwards, so that there is something to compare with.
 */
#include <gtest/gtest.h>

#include "platform/BuildSettings.h"
#include "tests/platform/EnvironmentGuard.h"

namespace {

// A stray variable of the same name once replaced the passwords and made every stored record
// unreadable; the passwords are the build's alone.
TEST(BuildSettingsTest, TheEnvironmentCannotChangeTheRecordPasswords) {
  const std::string state = platform::BuildSettings::statePassword();
  const std::string settings = platform::BuildSettings::settingsPassword();
  // Two empty passwords would also compare equal below, so that case is ruled out first.
  ASSERT_FALSE(state.empty());
  ASSERT_FALSE(settings.empty());
  EnvironmentGuard environment;
  environment.set("RIPEN_STATE_PASSWORD", "stray");
  environment.set("RIPEN_SETTINGS_PASSWORD", "stray");
  EXPECT_EQ(platform::BuildSettings::statePassword(), state);
  EXPECT_EQ(platform::BuildSettings::settingsPassword(), settings);
}

}  // namespace

namespace {

TEST(BuildSettingsTest, GameServicesIdentifiersAreFoundByNameAndTheEnvironmentMayOverrideOne) {
  const std::string beginner = platform::BuildSettings::gameServicesId("achievement_beginner");
  EXPECT_FALSE(beginner.empty());
  EXPECT_NE(platform::BuildSettings::gameServicesId("leaderboard_ripened_leaders"), beginner);
  // An unknown name gives an empty string, not an error.
  EXPECT_EQ(platform::BuildSettings::gameServicesId("achievement_unknown"), "");
  EnvironmentGuard environment;
  // The variable's name is RIPEN_GPGS_ followed by the identifier's name in capitals.
  environment.set("RIPEN_GPGS_ACHIEVEMENT_BEGINNER", "issued-by-the-services");
  EXPECT_EQ(platform::BuildSettings::gameServicesId("achievement_beginner"), "issued-by-the-services");
}

}  // namespace
