/*
 * Checks where assets are looked for: in the built-in folder, or in the one named by
 * RIPEN_ASSET_DIR.
 */
#include <gtest/gtest.h>

#include "platform/AssetFolder.h"
#include "tests/platform/EnvironmentGuard.h"

namespace {

TEST(AssetFolderTest, EnvironmentOverridesTheBuiltInFolder) {
  EnvironmentGuard environment;
  environment.set("RIPEN_ASSET_DIR", std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(platform::AssetFolder::root() / "sounds")) << platform::AssetFolder::root();
  // Set after root() has already been called, so the folder may not be remembered from that first
  // call.
  environment.set("RIPEN_ASSET_DIR", "/opt/ripen/assets");
  EXPECT_EQ(platform::AssetFolder::sound("uiIn"), "/opt/ripen/assets/sounds/uiIn.wav");
}

}  // namespace
