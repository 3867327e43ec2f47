#include <gtest/gtest.h>

#include "platform/AssetFolder.h"
#include "platform/BuildSettings.h"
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

// The default graph follows the asset folder, so that an installed program or one given another
// folder serves the pictures it ships with.
TEST(AssetFolderTest, TheDefaultGraphOfProfilePicturesIsTheAssetFoldersOwn) {
  EnvironmentGuard environment;
  environment.set("RIPEN_SOCIAL_GRAPH_URL", std::nullopt);
  environment.set("RIPEN_ASSET_DIR", "/opt/ripen/assets");
  EXPECT_EQ(platform::BuildSettings::socialGraphUrl(), "file:///opt/ripen/assets/social/graph");
  environment.set("RIPEN_SOCIAL_GRAPH_URL", "http://127.0.0.1:8080/graph");
  EXPECT_EQ(platform::BuildSettings::socialGraphUrl(), "http://127.0.0.1:8080/graph");
}

}  // namespace
