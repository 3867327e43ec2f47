#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/LocalCurrencyStorage.h"
#include "scene/CtrlGame.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The screens script run on a new player's scene at one screen size, its screenshots written to
// a folder of its own.
struct ScreensRun {
  ScreensRun(int width, int height) : frontEnd(width, height, ripen::app::makeTextRenderer()) {
    std::string error;
    EXPECT_TRUE(session.loadScene(ripen::content::MainScene::kName, error)) << error;
    session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>()->seed = 7;
    const auto parsed = ripen::app::ScriptParser::parse(readFile(sourceFolder() / "screens.script"));
    EXPECT_TRUE(parsed.ok());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.path());
    ripen::app::ScriptRunner runner(session, log, 1.0f / 60, out, err);
    exitCode = runner.run(parsed.commands);
    std::filesystem::current_path(before);
  }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  std::unique_ptr<platform::LocalCurrencyStorage> coins = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet{*coins};
  ripen::app::LogRecorder log;
  ripen::app::HeadlessFrontEnd frontEnd;
  ripen::app::GameSession session{frontEnd};
  TempFolder shots;
  std::ostringstream out;
  std::ostringstream err;
  int exitCode = -1;
};

constexpr const char* kShots[] = {"home",     "settings", "language", "settings-german", "consent", "level-hint",
                                  "tutorial", "pause",    "bin-hint", "shop",            "wand-hint"};

// The dumps are checked in beside the script; after an intended change regenerate them with
//   ripen run --headless --scene main_scene --seed 7 --data-dir "$(mktemp -d)"
//     --script tests/e2e/screens.script > tests/e2e/screens.expected   (one line, in a scratch folder)
TEST(ScreensScriptTest, EveryPopupOpensClosesAndIsPhotographedAtBothSizes) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    ScreensRun run(width, height);
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(run.out.str(), readFile(sourceFolder() / "screens.expected")) << width << " x " << height;
    for (const char* shot : kShots) {
      std::string error;
      const auto picture = ripen::app::PngFile::read((run.shots.path() / (std::string(shot) + ".png")).string(), error);
      ASSERT_TRUE(picture) << shot << ": " << error;
      EXPECT_EQ(picture->width(), width) << shot;
      EXPECT_EQ(picture->height(), height) << shot;
    }
  }
}

}  // namespace
