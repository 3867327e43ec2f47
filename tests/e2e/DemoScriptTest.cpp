/*
 * Runs short scripts on the demo scene inside the test process and checks the status, the printed
 * output, the reported errors and the screenshots. Each test passes its script to runOnDemo, which
 * builds a new front end, session and runner, so no clicks or quits carry over from one run to the
 * next. Files written by a successful screenshot or set up as obstacles live in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/GameSession.h"
#include "app/BestTextRenderer.h"
#include "app/session/HeadlessFrontEnd.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "tests/support/TempFolder.h"

#include "tests/e2e/ScriptFiles.h"

namespace {

using ripen::app::GameSession;
using ripen::app::HeadlessFrontEnd;
using ripen::app::PixelBuffer;
using ripen::app::ScriptParser;
using ripen::app::ScriptRunner;

// The tests expect status 0 from a run without failed commands and 1 once some command has failed,
// with the failures listed in err and the dumps and echoes in out.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Parse and load failures are recorded without stopping, so the test fails but still gets a
// result. The runner is declared after the session, and the session after the front end, so each
// is destroyed before what it was built on.
RunResult runOnDemo(const std::string& script) {
  const auto parsed = ScriptParser::parse(script);
  EXPECT_TRUE(parsed.ok()) << parsed.errors.front();
  ripen::app::LogRecorder log;
  HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
  GameSession session(frontEnd);
  std::string error;
  EXPECT_TRUE(session.loadScene("demo", error)) << error;
  std::ostringstream out;
  std::ostringstream err;
  ScriptRunner runner(session, log, 1.0f / 60, out, err);
  const int status = runner.run(parsed.commands);
  return {status, out.str(), err.str()};
}

// The demo script's output is checked in beside it.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(DemoScriptTest, OutputMatchesTheCheckedInDump) {
  const RunResult run = runOnDemo(readFile(sourceFolder() / "demo.script"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  expectCheckedIn("demo.expected", run.out);
}

TEST(DemoScriptTest, ScreenshotShowsTheSceneWhereItBelongs) {
  const TempFolder folder;
  const auto file = folder / "demo.png";
  // The toggle is switched on first because one of the points below lies on its check mark. The
  // fixed wait puts the animated hexagon at a repeatable moment before the picture is taken.
  const RunResult run = runOnDemo("toggle Canvas/Toggle on\nwait 1\nscreenshot " + file.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  const auto shot = ripen::app::PngFile::read(file.string(), error);
  ASSERT_TRUE(shot) << error;
  // The size is asserted before any pixel is read, since the points below reach as far as x 471
  // and y 920.
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 960);
  struct Point {
    const char* what;
    int x;
    int y;
    PixelBuffer::Rgba expected;
  };
  // Colours are compared exactly, so each point must lie well inside its shape. The notch of the E
  // and the empty part of the bar expect the background's colour: they show that the letter is not
  // a solid block and that the bar is not filled to its end.
  const Point points[] = {
      {"background", 5, 5, {28, 30, 46, 255}},
      {"dot tile", 68, 211, {240, 240, 240, 255}},
      {"rectangle tile", 471, 211, {220, 60, 80, 255}},
      {"letter E, inside its upper notch", 414, 326, {28, 30, 46, 255}},
      {"animated hexagon, lit", 270, 595, {255, 210, 80, 255}},
      {"button", 160, 745, {70, 130, 90, 255}},
      {"toggle's check mark", 180, 850, {255, 210, 80, 255}},
      {"bar, filled part", 80, 920, {120, 200, 120, 255}},
      {"bar, empty part", 460, 920, {28, 30, 46, 255}},
  };
  for (const Point& p : points) EXPECT_EQ(shot->at(p.x, p.y), p.expected) << p.what;
}

TEST(DemoScriptTest, RuntimeErrorsNameTheirLineAndTheRunGoesOn) {
  // Errors carry the position of the command in the script, so adding or moving a command here
  // shifts the numbers expected below.
  const RunResult run = runOnDemo(
      "click Canvas/Nowhere\n"
      "click Canvas/Label\n"
      "dump animator Canvas/Button\n"
      "toggle Canvas/Button on\n"
      "screenshot /nonexistent-folder/x.png\n"
      "echo still running\n");
  // The echo that succeeds at the end does not reset the status: one failed command is enough for
  // 1.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 1: no object at 'Canvas/Nowhere'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 2: 'Canvas/Label' is not a button"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 3: no animator at 'Canvas/Button'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: 'Canvas/Button' is not a toggle"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 5: cannot write /nonexistent-folder/x.png"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("still running"), std::string::npos);
}

TEST(DemoScriptTest, AfterQuitCommandsThatReachTheGameAreRefusedAndDumpsStillRun) {
  const RunResult run = runOnDemo(
      "click Canvas/Button\n"
      "quit\n"
      "click Canvas/Button\n"
      "tap 270 770\n"
      "down 270 770\n"
      "toggle Canvas/Toggle on\n"
      "back\n"
      "pause\n"
      "quit\n"
      "frames 5\n"
      "dump label Canvas/Label\n"
      "echo done\n");
  EXPECT_EQ(run.status, 1);
  for (int line = 3; line <= 9; ++line) {
    EXPECT_NE(run.err.find("line " + std::to_string(line) + ": the game has quit"), std::string::npos) << run.err;
  }
  EXPECT_EQ(run.err.find("line 10:"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "== line 11: dump label Canvas/Label\nClicked 1 time\ndone\n");
}

TEST(DemoScriptTest, AScreenshotOntoAFifoOrAFolderIsRefusedAndLeavesIt) {
  const TempFolder folder;
  const auto fifo = folder / "fifo.png";
  // Opening a FIFO for writing normally blocks until a reader appears, so a screenshot that simply
  // opened this path could hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(folder / "folder.png");
  const RunResult run = runOnDemo("screenshot " + fifo.string() + "\nscreenshot " + (folder / "folder.png").string() +
                                  "\necho still running\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 1: cannot write " + fifo.string() + ": it is a FIFO"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 2: cannot write " + (folder / "folder.png").string() + ": it is a folder"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "still running\n");
  // Both must still be what they were: a writer that replaced the path with a new file would fail
  // here.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.png"));
}

}  // namespace
