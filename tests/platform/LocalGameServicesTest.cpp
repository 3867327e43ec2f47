/*
 * Tests the local game services through their asynchronous calls: the outcomes of signing in, the
 * achievements and scores that are kept, and the screens opened for a player. The answers come on
 * the services' own thread, so `answered` sends one request and blocks until its result arrives.
 * Reports are taken only after a successful authenticate, so tests that expect them to be kept
 * sign in first. What was kept is then read through snapshot() or loadScores().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "platform/GameServicesViews.h"
#include "platform/LocalGameServices.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::LeaderboardScore;
using platform::LocalGameServices;
using SignIn = LocalGameServices::SignIn;

constexpr const char* kBoard = "CgkI-leaders";

// The services without real waits: every answer is ready once drain() returns.
std::unique_ptr<LocalGameServices> services(const std::optional<std::filesystem::path>& file = std::nullopt) {
  return LocalGameServices::open(file, {}, [](std::chrono::milliseconds) {});
}

// Waits for one answer and notes the thread it came on.
struct Answer {
  // Can be set once only: a second answer to the same request would make set_value throw.
  std::promise<bool> result;
  std::thread::id thread;
  // The callback points back to this object, so the Answer has to live until the answer has come.
  platform::GameServices::Answer callback() {
    return [this](bool ok) {
      // Written before the promise is set, so a test that has returned from get() can read it
      // without a lock.
      thread = std::this_thread::get_id();
      result.set_value(ok);
    };
  }
  // Blocks until the answer comes, and may be called once, since a promise hands out its future a
  // single time.
  bool get() { return result.get_future().get(); }
};

bool answered(std::function<void(platform::GameServices::Answer)> request) {
  Answer answer;
  request(answer.callback());
  return answer.get();
}

std::vector<std::int64_t> values(const std::vector<LeaderboardScore>& scores) {
  std::vector<std::int64_t> out;
  for (const LeaderboardScore& score : scores) out.push_back(score.value);
  return out;
}

struct SignInCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  SignIn outcome;
  bool signedIn;
};

class LocalGameServicesSignIn : public ::testing::TestWithParam<SignInCase> {};

TEST_P(LocalGameServicesSignIn, TheAnswerComesOnceOnTheServicesThreadWithTheSetOutcome) {
  const SignInCase& c = GetParam();
  auto provider = services();
  provider->setSignInOutcome(c.outcome);
  Answer answer;
  provider->authenticate(answer.callback());
  // Waits for the answer, so it has to come before the checks of the thread and the signed-in
  // state.
  EXPECT_EQ(answer.get(), c.signedIn);
  EXPECT_NE(answer.thread, std::this_thread::get_id());
  EXPECT_EQ(provider->isAuthenticated(), c.signedIn);
  EXPECT_EQ(provider->snapshot().signedIn, c.signedIn);
  // The outcome holds for later sign-ins too, until it is changed.
  provider->setSignInOutcome(SignIn::Succeed);
  EXPECT_TRUE(answered([&](auto done) { provider->authenticate(done); }));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LocalGameServicesSignIn,
                         ::testing::Values(SignInCase{"succeed", SignIn::Succeed, true},
                                           SignInCase{"fail", SignIn::Fail, false},
                                           SignInCase{"cancel", SignIn::Cancel, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LocalGameServicesTest, NothingIsTakenWhileNobodyIsSignedIn) {
  auto provider = services();
  EXPECT_FALSE(answered([&](auto done) { provider->reportAchievement("CgkI-dots", done); }));
  EXPECT_FALSE(answered([&](auto done) { provider->reportScore(120, kBoard, done); }));
  provider->setSignInOutcome(SignIn::Fail);
  // The result is not needed, but waiting for it makes sure that the failed sign-in is over before
  // the next report. The first two reports cover a player who never tried to sign in.
  answered([&](auto done) { provider->authenticate(done); });
  EXPECT_FALSE(answered([&](auto done) { provider->reportAchievement("CgkI-dots", done); }));
  const LocalGameServices::Snapshot kept = provider->snapshot();
  EXPECT_TRUE(kept.achievements.empty());
  EXPECT_TRUE(kept.leaderboards.empty());
}

TEST(LocalGameServicesTest, ReportsAreKeptAcrossRestartsInTheStoreFile) {
  TempFolder folder;
  {
    // The first provider is gone at the end of this block, so the second one can know the reports
    // only from the file.
    auto provider = services(folder / "ripen.db");
    answered([&](auto done) { provider->authenticate(done); });
    EXPECT_TRUE(answered([&](auto done) { provider->reportAchievement("CgkI-dots", done); }));
    EXPECT_TRUE(answered([&](auto done) { provider->reportAchievement("CgkI-lines", done); }));
    EXPECT_TRUE(answered([&](auto done) { provider->reportAchievement("CgkI-dots", done); })) << "taken again";
    EXPECT_TRUE(answered([&](auto done) { provider->reportScore(120, kBoard, done); }));
  }
  auto provider = services(folder / "ripen.db");
  const LocalGameServices::Snapshot kept = provider->snapshot();
  EXPECT_FALSE(kept.signedIn) << "a new run starts signed out";
  // Three reports were taken, but the repeated one adds no second entry.
  EXPECT_EQ(kept.achievements, (std::vector<std::string>{"CgkI-dots", "CgkI-lines"}));
  EXPECT_EQ(values(kept.leaderboards.at(kBoard)), (std::vector<std::int64_t>{120}));
}

TEST(LocalGameServicesTest, TheLeaderboardListsEachScoreOnceBestFirstUpToTen) {
  auto provider = services();
  answered([&](auto done) { provider->authenticate(done); });
  // Thirteen reports with 40 sent twice make twelve different scores. The ten best are kept, so 5
  // and 0 fall off the end, although their reports were answered with true.
  for (std::int64_t score : {40, 300, 40, 0, 1200, 55, 61, 70, 80, 90, 100, 110, 5}) {
    EXPECT_TRUE(answered([&](auto done) { provider->reportScore(score, kBoard, done); })) << score;
  }
  // Zero is a valid score, a negative one is not.
  EXPECT_FALSE(answered([&](auto done) { provider->reportScore(-1, kBoard, done); }));
  // Goes to a board of its own: 999 would stand second if the boards were mixed.
  answered([&](auto done) { provider->reportScore(999, "another-board", done); });

  std::promise<std::vector<LeaderboardScore>> loaded;
  // The list comes on the services' thread, and the promise carries it to the test, which blocks
  // in get().
  provider->loadScores(kBoard, [&](std::vector<LeaderboardScore> scores) { loaded.set_value(std::move(scores)); });
  const std::vector<LeaderboardScore> best = loaded.get_future().get();
  EXPECT_EQ(values(best), (std::vector<std::int64_t>{1200, 300, 110, 100, 90, 80, 70, 61, 55, 40}));
  EXPECT_EQ(best.front().rank, 1);
  EXPECT_EQ(best.back().rank, 10);
  EXPECT_EQ(provider->snapshot().leaderboards.size(), 2u);
}

TEST(LocalGameServicesTest, AFileThatIsNotAStoreIsLeftAsItIsAndTheReportsLastTheRun) {
  TempFolder folder;
  {
    std::ofstream(folder / "ripen.db") << "not a database";
  }
  // Begins before the opening, because the warning is logged while the file is opened.
  engine::Debug::Capture log;
  auto provider = services(folder / "ripen.db");
  EXPECT_TRUE(log.contains("GameServices: cannot keep the reports in"));
  answered([&](auto done) { provider->authenticate(done); });
  // Reports are still accepted, and the snapshot shows them, though they cannot go to the file.
  EXPECT_TRUE(answered([&](auto done) { provider->reportAchievement("CgkI-dots", done); }));
  EXPECT_EQ(provider->snapshot().achievements, std::vector<std::string>{"CgkI-dots"});
  std::ifstream in(folder / "ripen.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");
}

// The views open the game's screens, only for a signed-in player.
class RecordingViews final : public platform::GameServicesViews {
 public:
  void showAchievements() override { shown.push_back("achievements"); }
  void showLeaderboard(const std::string& id) override { shown.push_back("leaderboard " + id); }
  std::vector<std::string> shown;
};

TEST(LocalGameServicesTest, TheViewsOpenTheGamesScreensForASignedInPlayer) {
  auto provider = services();
  RecordingViews views;
  // Connects the views to the provider for the rest of the test; `views` is declared first and so
  // outlives the connection.
  platform::GameServicesViews::Binding::Scope bound(views);
  engine::Debug::Capture log;
  // Nobody is signed in yet, so this request has to open nothing; the same call after signing in
  // does.
  provider->showAchievementsUI();
  EXPECT_TRUE(views.shown.empty());
  answered([&](auto done) { provider->authenticate(done); });
  provider->showAchievementsUI();
  provider->showLeaderboardUI(kBoard);
  // Read without waiting, so the screens have to be opened before the two calls return. The
  // absence of a second "achievements" shows that the early request was not kept for later.
  EXPECT_EQ(views.shown, (std::vector<std::string>{"achievements", std::string("leaderboard ") + kBoard}));
}

}  // namespace
