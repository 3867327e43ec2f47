#include <gtest/gtest.h>

#include "platform/BuildSettings.h"
#include "tests/platform/EnvironmentGuard.h"

namespace {

// A stray variable of the same name once replaced the passwords and made every stored record
// unreadable; the passwords are the build's alone.
TEST(BuildSettingsTest, TheEnvironmentCannotChangeTheRecordPasswords) {
  const std::string state = platform::BuildSettings::statePassword();
  const std::string settings = platform::BuildSettings::settingsPassword();
  ASSERT_FALSE(state.empty());
  ASSERT_FALSE(settings.empty());
  EnvironmentGuard environment;
  environment.set("RIPEN_STATE_PASSWORD", "stray");
  environment.set("RIPEN_SETTINGS_PASSWORD", "stray");
  EXPECT_EQ(platform::BuildSettings::statePassword(), state);
  EXPECT_EQ(platform::BuildSettings::settingsPassword(), settings);
}

}  // namespace
