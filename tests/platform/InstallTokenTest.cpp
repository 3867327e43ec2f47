#include "platform/InstallToken.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "engine/log/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::InstallToken;

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> keptAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("analytics-id.unreadable-", 0) == 0) files.push_back(entry.path());
  }
  return files;
}

struct StoredCase {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
  const char* logged;
  bool keptAside;
};

TEST(InstallTokenTest, WhatHoldsNoTokenIsLoggedAndReplacedAndNeverWaitedFor) {
  const auto write = [](std::string content) {
    return [content](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << content; };
  };
  const StoredCase cases[] = {
      {"not a token", write("not a token"), "Analytics: the install id in ", false},
      {"capitals", write(std::string(32, 'A')), "is damaged; a new one replaces it", false},
      {"empty", write(""), "is damaged; a new one replaces it", false},
      {"a line end too", write(std::string(32, 'a') + "\n"), "is larger than 32 bytes; it is kept aside as", true},
      {"a FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "is not a regular file; it is kept aside as analytics-id.unreadable-", true},
      {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "inside"); }, "is a folder", true},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "analytics-id";
    c.make(file);
    engine::Debug::Capture log;
    const std::string token = InstallToken::ofInstall(file, "Analytics", "install id");
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32}"))) << token;
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_EQ(contentOf(file), token) << "the new token is stored";
    EXPECT_EQ(InstallToken::ofInstall(file, "Analytics", "install id"), token);
    EXPECT_EQ(keptAside(folder.path()).size(), c.keptAside ? 1u : 0u);
  }
}

TEST(InstallTokenTest, AStoredTokenIsReadQuietly) {
  TempFolder folder;
  const std::string stored(32, '7');
  std::ofstream(folder / "analytics-id", std::ios::binary) << stored;
  engine::Debug::Capture log;
  EXPECT_EQ(InstallToken::ofInstall(folder / "analytics-id", "Analytics", "install id"), stored);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
