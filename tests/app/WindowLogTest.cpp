#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowLog.h"
#include "engine/log/Debug.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Debug;
using ripen::app::WindowLog;

std::string read(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

void logOneOfEach() {
  Debug::Log("an information");
  Debug::LogWarning("a warning");
  Debug::LogError("an error");
}

// The window's log file gets every line; what was shown before (stderr) gets only warnings
// and errors, or everything with --verbose; once the window has gone it shows all again.
TEST(WindowLog, TheFileGetsEveryLineAndStderrOnlyWarningsAndErrorsUnlessVerbose) {
  const struct {
    bool verbose;
    std::vector<std::string> shown;
  } cases[] = {
      {false, {"warning: a warning", "error: an error"}},
      {true, {"an information", "warning: a warning", "error: an error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verbose ? "verbose" : "quiet");
    TempFolder dir;
    Debug::Capture shown;
    {
      const WindowLog log(dir / "state" / "ripen.log", c.verbose);
      logOneOfEach();
    }
    EXPECT_EQ(shown.lines(), c.shown);
    const std::string file = read(dir / "state" / "ripen.log");
    for (const char* line : {" an information\n", " warning: a warning\n", " error: an error\n"}) {
      EXPECT_NE(file.find(line), std::string::npos) << line << " in " << file;
    }
    Debug::Log("after the window");
    EXPECT_EQ(shown.lines().back(), "after the window");
    EXPECT_EQ(read(dir / "state" / "ripen.log").find("after the window"), std::string::npos);
  }
}

TEST(WindowLog, ALogFileThatCannotBeOpenedIsSaidOnceAndTheGameGoesOn) {
  TempFolder dir;
  std::ofstream(dir / "file") << "in the way";
  Debug::Capture shown;
  {
    const WindowLog log(dir / "file" / "ripen.log", false);
    logOneOfEach();
  }
  ASSERT_EQ(shown.lines().size(), 3u);
  EXPECT_EQ(shown.lines()[0], "warning: the log file " + (dir / "file" / "ripen.log").string() +
                                  " cannot be opened (cannot make its folder " + (dir / "file").string() +
                                  ": Not a directory); only warnings and errors are shown (--verbose "
                                  "shows every line)");
  EXPECT_EQ(shown.lines()[1], "warning: a warning");
}

TEST(WindowLog, TheFileIsInTheUsersStateFolder) {
  const struct {
    std::optional<std::string> stateHome;
    std::filesystem::path expected;
  } cases[] = {
      {"/state", "/state/ripen/ripen.log"},
      {"relative/state", "/home/player/.local/state/ripen/ripen.log"},
      {"", "/home/player/.local/state/ripen/ripen.log"},
      {std::nullopt, "/home/player/.local/state/ripen/ripen.log"},
  };
  for (const auto& c : cases) {
    EnvironmentGuard environment;
    environment.set("HOME", "/home/player");
    environment.set("XDG_STATE_HOME", c.stateHome);
    EXPECT_EQ(WindowLog::defaultFile(), c.expected) << c.stateHome.value_or("unset");
  }
}

}  // namespace
