#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunCommand.h"
#include "tests/e2e/ScriptFiles.h"

// What a checked-in script prints on the command line, run on a data folder:
// `ripen run --headless --scene main_scene --seed 7 --data-dir DIR --script tests/e2e/NAME`.
// A run that does not end with status 0 fails the test.
inline std::string runCheckedInScript(const std::filesystem::path& dataDir, const std::string& script) {
  testing::internal::CaptureStdout();
  const int exitCode = ripen::app::runHeadless({"--headless", "--scene", "main_scene", "--seed", "7", "--data-dir",
                                                dataDir.string(), "--script", (sourceFolder() / script).string()});
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << script;
  return output;
}
