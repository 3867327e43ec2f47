#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

// The settings' languages by their member names, as the language popup's buttons are named.
constexpr const char* kLanguages[] = {"English", "German", "Spanish", "French", "Italian", "Portuguese", "Greek"};

// A checked-in script run on the play scene at one screen size, with a folder of its own as the
// working folder, so that its screenshots land there.
struct PhotographedScript {
  PhotographedScript(bool tutorialDone, int width, int height) : play(tutorialDone, false, width, height) {}

  void run(const char* script) {
    const auto parsed = ripen::app::ScriptParser::parse(readFile(sourceFolder() / script));
    EXPECT_TRUE(parsed.ok());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.path());
    ripen::app::ScriptRunner runner(play.session, play.log, 1.0f / 60, out, err);
    exitCode = runner.run(parsed.commands);
    std::filesystem::current_path(before);
  }

  // With RIPEN_KEEP_SHOTS=DIR, every picture of the run is copied into DIR, its name after `prefix`.
  void keepShots(const std::string& prefix) const {
    const char* keep = std::getenv("RIPEN_KEEP_SHOTS");
    if (!keep) return;
    for (const auto& file : std::filesystem::directory_iterator(shots.path())) {
      std::filesystem::copy_file(file.path(), std::filesystem::path(keep) / (prefix + file.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  PlaySession play;
  TempFolder shots;
  std::ostringstream out;
  std::ostringstream err;
  int exitCode = -1;
};
