#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "app/PushCommand.h"
#include "app/RunCommand.h"
#include "app/analytics/AnalyticsCommand.h"
#include "app/inspect/InspectCommand.h"
#include "app/notifications/NotificationsCommand.h"
#include "app/text/TextCommand.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/support/CapturedStreams.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kPlaying = "playing\n";

class OneGamePerDataFolderTest : public ::testing::Test {
 protected:
  OneGamePerDataFolderTest() {
    std::ofstream(folder_ / "hold.script") << "frames 1\necho " << kPlaying << "wait 16000\n";
    std::ofstream(folder_ / "brief.script") << "frames 1\n";
  }

  // A headless game of main_scene on the data folder, playing `script`; its exit code.
  int headless(const std::string& script) const {
    return ripen::app::runHeadless({"--headless", "--scene", "main_scene", "--script", (folder_ / script).string(),
                                    "--data-dir", data_.string()});
  }

  // A game in another process that plays on the data folder until it is stopped.
  std::unique_ptr<ChildProcess> gameInAnotherProcess() const {
    auto child = std::make_unique<ChildProcess>([this] { return headless("hold.script"); });
    EXPECT_TRUE(child->waitUntilShown(kPlaying)) << child->run().err;
    return child;
  }

  std::string refusal() const { return "the data folder " + data_.string() + " is in use by another game"; }

  TempFolder folder_;
  std::filesystem::path data_ = folder_ / "data";
};

// While a game runs, a second window, headless run or terminal game on its folder is refused
// and names the folder; the commands that only read, and `ripen push`, work beside it.
TEST_F(OneGamePerDataFolderTest, ASecondGameIsRefusedWhileTheReadingCommandsAndPushWork) {
  const auto game = gameInAnotherProcess();
  {
    CapturedStreams streams;
    EXPECT_EQ(headless("brief.script"), 1);
    EXPECT_NE(streams.err.str().find("ripen run: " + refusal()), std::string::npos) << streams.err.str();
    EXPECT_EQ(streams.out.str(), "") << "the script is not run";
  }
  {
    std::istringstream in("quit\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ripen::app::runText({"--data-dir", data_.string()}, in, out, err, false, true), 1);
    EXPECT_NE(err.str().find("ripen text: " + refusal()), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << "no game is shown";
  }
  {
    EnvironmentGuard environment;
    environment.set("DISPLAY", ":9999");
    environment.set("XDG_STATE_HOME", (folder_ / "state").string());
    CapturedStreams streams;
    EXPECT_EQ(ripen::app::runPlay({"--data-dir", data_.string()}), 1);
    EXPECT_NE(streams.err.str().find("ripen: " + refusal()), std::string::npos) << streams.err.str();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "state")) << "the running game's log is left alone";
  }
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ripen::app::runInspect({"--data-dir", data_.string()}, out, err), 0) << err.str();
  EXPECT_EQ(ripen::app::runAnalytics({"--data-dir", data_.string()}, out, err), 0) << err.str();
  EXPECT_EQ(ripen::app::runNotifications({"--data-dir", data_.string()}, out, err), 0) << err.str();
  {
    CapturedStreams streams;
    EXPECT_EQ(ripen::app::runPush({"--data-dir", data_.string(), "neighbour", "hello"}), 0) << streams.err.str();
  }
  EXPECT_TRUE(game->waitUntilShown("Received a new message from: neighbour")) << game->run().err;

  game->signal(SIGTERM);
  EXPECT_EQ(game->finish().code, 128 + SIGTERM) << game->run().err;
  CapturedStreams streams;
  EXPECT_EQ(headless("brief.script"), 0) << "the folder is free once the game has quit: " << streams.err.str();
}

// The system lets go of the lock however the game ends: a game killed outright leaves the
// folder free for the next one.
TEST_F(OneGamePerDataFolderTest, AKilledGameLeavesTheFolderFree) {
  const auto game = gameInAnotherProcess();
  game->signal(SIGKILL);
  EXPECT_EQ(game->finish().code, -1);
  CapturedStreams streams;
  EXPECT_EQ(headless("brief.script"), 0) << streams.err.str();
}

}  // namespace
