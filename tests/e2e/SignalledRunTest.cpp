#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/analytics/AnalyticsCommand.h"
#include "tests/support/SignalledChild.h"
#include "tests/support/TempFolder.h"

namespace {

// The first two tutorial moves of main_scene --seed 7 (bot-game.script), which log analytics
// events and change the progress that quitting stores.
constexpr const char* kMoves =
    "frames 1\n"
    "click Canvas/HomeScreen/PlayButton\n"
    "frames 1\n"
    "drag 0.8 2 -6.5 2 -3 2 -3 world\n"
    "frames 1\n"
    "drag 0.8 2 -6.5 1.5 -4 1.5 -4 world\n"
    "frames 1\n";
constexpr const char* kWaiting = "waiting hours\n";
constexpr int kWaitLine = 9;

std::vector<std::string> runArgs(const std::filesystem::path& script, const std::filesystem::path& dataDir) {
  return {"--headless", "--scene", "main_scene", "--seed", "7", "--data-dir", dataDir.string(),
          "--script", script.string()};
}

int runScript(const TempFolder& folder, const std::string& name, const std::string& text,
              const std::filesystem::path& dataDir) {
  std::ofstream(folder / name) << text;
  testing::internal::CaptureStdout();
  const int code = ripen::app::runHeadless(runArgs(folder / name, dataDir));
  testing::internal::GetCapturedStdout();
  return code;
}

// What a later run finds stored in the data folder.
// Without the player's statistics: they count the wall-clock seconds played, so whether a run
// took a whole second in its game (and stored them) depends on the machine's load.
std::string storedRecords(const TempFolder& folder, const std::filesystem::path& dataDir) {
  std::ofstream(folder / "records.script") << "dump records\n";
  testing::internal::CaptureStdout();
  EXPECT_EQ(ripen::app::runHeadless(runArgs(folder / "records.script", dataDir)), 0);
  std::string records = testing::internal::GetCapturedStdout();
  const std::size_t statistics = records.find("\n_playerStatistics:");
  if (statistics != std::string::npos) {
    const std::size_t next = records.find("\n_", statistics + 1);
    records.erase(statistics, next == std::string::npos ? std::string::npos : next - statistics);
  }
  return records;
}

// Every recorded analytics event with its parameters, without ids and times.
std::string analyticsEvents(const std::filesystem::path& dataDir) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ripen::app::runAnalytics({"--data-dir", dataDir.string(), "--json"}, out, err), 0) << err.str();
  const nlohmann::json document = nlohmann::json::parse(out.str(), nullptr, false);
  if (document.is_discarded()) return "not JSON: " + out.str();
  std::string events;
  for (const nlohmann::json& event : document["events"]) {
    events += event["name"].get<std::string>() + event["parameters"].dump() + "\n";
  }
  return events;
}

// A signal while the script waits ends the run as `quit` there would: the progress and every
// analytics event are stored, the status is 128 + the signal and the log names it.
TEST(SignalledRunTest, ASignalDuringALongWaitQuitsStoresEverythingAndSaysSo) {
  TempFolder folder;
  const std::filesystem::path quitData = folder / "quit";
  ASSERT_EQ(runScript(folder, "quit.script", std::string(kMoves) + "quit\n", quitData), 0);
  const std::string quitRecords = storedRecords(folder, quitData);
  const std::string quitEvents = analyticsEvents(quitData);
  ASSERT_NE(quitEvents.find("game_onPiecePlaced"), std::string::npos) << quitEvents;

  const std::filesystem::path script = folder / "wait.script";
  std::ofstream(script) << kMoves << "echo " << kWaiting << "wait 16000\necho not reached\n";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    SCOPED_TRACE(name);
    const std::filesystem::path data = folder / name;
    const std::vector<std::string> args = runArgs(script, data);
    const ChildRun run = signalledOnceShown([&args] { return ripen::app::runHeadless(args); }, kWaiting, signal);
    EXPECT_EQ(run.code, 128 + signal) << run.err;
    EXPECT_NE(run.err.find("Stopped by " + name + " at line " + std::to_string(kWaitLine) +
                           ": the game quits as on quit and the rest of the script is skipped"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
    EXPECT_EQ(analyticsEvents(data), quitEvents);
    EXPECT_EQ(storedRecords(folder, data), quitRecords);
  }
}

}  // namespace
