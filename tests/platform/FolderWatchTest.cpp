#include "platform/FolderWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::FolderWatch;

// A wait with a fallback far beyond the test, on a thread of its own.
class Waiting {
 public:
  explicit Waiting(FolderWatch& watch) : done_(std::async(std::launch::async, [&watch] { watch.wait(1h); })) {}
  ~Waiting() = default;

  bool endsSoon() { return done_.wait_for(5s) == std::future_status::ready; }
  bool stillWaitingAfterAWhile() { return done_.wait_for(300ms) == std::future_status::timeout; }

 private:
  std::future<void> done_;
};

// One arrival may end more than one wait (a file written in place is made, then closed): the
// waits that end at once are let go until one waits, which a wake ends.
void letSettle(FolderWatch& watch) {
  for (int wait = 0; wait < 10; ++wait) {
    Waiting waiting(watch);
    if (waiting.stillWaitingAfterAWhile()) {
      watch.wake();
      ASSERT_TRUE(waiting.endsSoon());
      return;
    }
  }
  FAIL() << "the waits do not settle";
}

void moveIn(const std::filesystem::path& folder, const std::string& name) {
  std::ofstream(folder.parent_path() / ("." + name)) << "{}";
  std::filesystem::rename(folder.parent_path() / ("." + name), folder / name);
}

TEST(FolderWatchTest, AWaitLastsUntilSomethingArrivesAndNotUntilAClock) {
  const TempFolder data;
  const auto inbox = data / "inbox";
  std::filesystem::create_directory(inbox);
  FolderWatch watch(inbox);
  ASSERT_FALSE(watch.polls());

  const std::vector<std::pair<const char*, std::function<void()>>> arrivals = {
      {"a file moved in", [&] { moveIn(inbox, "moved.json"); }},
      {"a file written in place", [&] { std::ofstream(inbox / "written.json") << "{}"; }},
      {"a folder made in it", [&] { std::filesystem::create_directory(inbox / "folder"); }},
  };
  for (const auto& [what, arrive] : arrivals) {
    SCOPED_TRACE(what);
    Waiting waiting(watch);
    ASSERT_TRUE(waiting.stillWaitingAfterAWhile()) << "nothing arrived";
    arrive();
    EXPECT_TRUE(waiting.endsSoon());
    letSettle(watch);
  }
  std::ofstream(data / "beside.json") << "{}";
  Waiting waiting(watch);
  EXPECT_TRUE(waiting.stillWaitingAfterAWhile()) << "a file written beside the folder is nothing for it";
  watch.wake();
  EXPECT_TRUE(waiting.endsSoon());
}

TEST(FolderWatchTest, AFolderMadeLaterOrMadeAgainIsWatched) {
  const TempFolder data;
  const auto inbox = data / "inbox";
  FolderWatch watch(inbox);
  ASSERT_FALSE(watch.polls());
  for (const char* round : {"made after the watch began", "removed and made again"}) {
    SCOPED_TRACE(round);
    {
      Waiting waiting(watch);
      std::filesystem::create_directory(inbox);
      EXPECT_TRUE(waiting.endsSoon()) << "the folder's arrival may bring something";
    }
    letSettle(watch);
    {
      Waiting waiting(watch);
      ASSERT_TRUE(waiting.stillWaitingAfterAWhile());
      moveIn(inbox, "message.json");
      EXPECT_TRUE(waiting.endsSoon());
    }
    std::filesystem::remove_all(inbox);
    letSettle(watch);  // the removal ends a wait too
  }
}

TEST(FolderWatchTest, AWakeEndsTheWaitWhetherItCameBeforeOrDuringIt) {
  const TempFolder data;
  for (const auto& folder : {std::optional<std::filesystem::path>(data.path()), std::optional<std::filesystem::path>()}) {
    SCOPED_TRACE(folder ? "watching a folder" : "without a folder");
    FolderWatch watch(folder);
    watch.wake();
    {
      Waiting waiting(watch);
      EXPECT_TRUE(waiting.endsSoon()) << "a wake before the wait";
    }
    Waiting waiting(watch);
    ASSERT_TRUE(waiting.stillWaitingAfterAWhile()) << "one wake ends one wait";
    watch.wake();
    EXPECT_TRUE(waiting.endsSoon());
  }
}

}  // namespace
