#include <gtest/gtest.h>

#include "app/RunCommand.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/support/CapturedStreams.h"
#include "tests/support/TempFolder.h"

namespace {

// The social panel's walk, through the real run (local social login, the pictures that ship
// with the game, a picture cache in the data folder). After an intended change regenerate the
// dump with
//   ripen run --headless --scene main_scene --seed 7 --data-dir "$(mktemp -d)"
//     --script tests/e2e/social.script > tests/e2e/social.expected   (one line)
TEST(SocialScriptTest, OutputMatchesTheCheckedInDump) {
  EnvironmentGuard environment;
  environment.set("LANGUAGE", std::nullopt);
  environment.set("LC_ALL", "C");
  environment.set("RIPEN_SOCIAL_GRAPH_URL", std::nullopt);
  environment.set("RIPEN_FACEBOOK_URL", std::nullopt);
  const TempFolder data;
  CapturedStreams streams;
  const int status = ripen::app::runHeadless({"--headless", "--script", (sourceFolder() / "social.script").string(),
                                              "--scene", "main_scene", "--seed", "7", "--data-dir",
                                              data.path().string()});
  EXPECT_EQ(status, 0) << streams.err.str();
  EXPECT_EQ(streams.out.str(), readFile(sourceFolder() / "social.expected"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "1000001.png"));
}

}  // namespace
