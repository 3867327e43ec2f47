#include "platform/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using platform::DataFile;
using State = DataFile::Contents::State;

void writeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct ReadCase {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
  DataFile::Links links;
  State state;
  const char* problem;
};

TEST(DataFileTest, ReadsOnlyRegularFilesUpToTheirCapAndNeverWaits) {
  const ReadCase cases[] = {
      {"missing", [](const auto&) {}, DataFile::Links::Follow, State::Missing, ""},
      {"at the cap", [](const auto& f) { writeFile(f, std::string(16, 'a')); }, DataFile::Links::Follow, State::Read, ""},
      {"empty", [](const auto& f) { writeFile(f, ""); }, DataFile::Links::Follow, State::Read, ""},
      {"one byte over", [](const auto& f) { writeFile(f, std::string(17, 'a')); }, DataFile::Links::Follow,
       State::Refused, "is larger than 16 bytes"},
      {"a FIFO without a writer", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       DataFile::Links::Follow, State::Refused, "is not a regular file"},
      {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, DataFile::Links::Follow,
       State::Refused, "is a folder"},
      {"a device", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, DataFile::Links::Follow,
       State::Refused, "is not a regular file"},
      {"a link followed", [](const auto& f) {
         writeFile(f.string() + ".target", "abc");
         std::filesystem::create_symlink(f.string() + ".target", f);
       }, DataFile::Links::Follow, State::Read, ""},
      {"a link refused", [](const auto& f) {
         writeFile(f.string() + ".target", "abc");
         std::filesystem::create_symlink(f.string() + ".target", f);
       }, DataFile::Links::Refuse, State::Refused, "is a symbolic link"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "data";
    c.make(file);
    const DataFile::Contents contents = DataFile::read(file, 16, c.links);
    EXPECT_EQ(contents.state, c.state);
    EXPECT_EQ(contents.problem, c.problem);
    if (c.state == State::Read) {
      EXPECT_EQ(contents.owner, ::geteuid());
    }
  }
}

TEST(DataFileTest, ReadsTheWholeFile) {
  TempFolder folder;
  const std::string content("one\0two\nthree", 13);
  writeFile(folder / "data", content);
  EXPECT_EQ(DataFile::read(folder / "data", 1024).bytes, content);
}

TEST(DataFileTest, KeepingAsideRenamesUnderANameThatSaysSoAndNeverReplacesOne) {
  TempFolder folder;
  writeFile(folder / "data", "first");
  const std::string first = DataFile::keepAside(folder / "data");
  writeFile(folder / "data", "second");
  const std::string second = DataFile::keepAside(folder / "data");
  ASSERT_EQ(::mkfifo((folder / "data").c_str(), 0600), 0);
  const std::string third = DataFile::keepAside(folder / "data");

  const auto names = namesIn(folder.path());
  ASSERT_EQ(names.size(), 3u) << "nothing is left in the file's place, nothing was replaced";
  for (const std::string& name : names) {
    EXPECT_EQ(name.rfind("data.unreadable-", 0), 0u) << name;
    EXPECT_TRUE(first.find(name) != std::string::npos || second.find(name) != std::string::npos ||
                third.find(name) != std::string::npos)
        << name << " is named in the log text";
  }
  EXPECT_EQ(first.rfind("it is kept aside as data.unreadable-", 0), 0u) << first;
}

TEST(DataFileTest, KeepingAsideAMissingFileSaysItCannot) {
  TempFolder folder;
  EXPECT_EQ(DataFile::keepAside(folder / "data").rfind("it cannot be kept aside (", 0), 0u);
}

}  // namespace
