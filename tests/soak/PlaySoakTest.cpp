#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "app/headless/PlayDump.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/LocalRewardedVideos.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlStore.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"
#include "tests/e2e/PlaySession.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::CtrlAdsManager;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameModelStatus;
using ripen::app::PlayDump;
using ripen::app::ScreenPoint;
using Pause = platform::LocalRewardedVideos::Pause;

constexpr float kStep = 1.0f / 60;
constexpr int kFrames = 100000;
constexpr std::chrono::milliseconds kAdWait{2000};
// The first game and every restart: the wand on the 6 between the two "E"s sets off an
// explosion, and the 6s and 5s are a few merges from one.
constexpr const char* kLevel =
    "E6E00\r\n"
    "56500\r\n"
    "00000\r\n"
    "00000\r\n"
    "00005\r\n";
// The flight to the bin takes half a second.
constexpr int kLongestRecycleFrames = 60;

// A player who does everything at random on the play scene for a long time: taps anywhere (the
// interface's buttons and switches too) and below the board, drags onto and beside the board,
// the keys, the back key, pauses, the wand, the bin, the shop's rewarded video (through the
// session's held ad network) and language changes. Open popups are closed with the back key now and then; between games the player
// presses the screens' buttons (play at home, restart or home when the game is over).
class RandomPlayer {
 public:
  explicit RandomPlayer(PlaySession& play) : play_(play) {}

  // One action and the frames it takes.
  void act() {
    if (popUpOpen() && coin()) return back();
    if (leaveTheScreens()) return frames(1);
    const int roll = std::uniform_int_distribution<int>(0, 999)(random_);
    if (roll < 150) return tap(anywhere());
    if (roll < 220) return tap(play_.screenOf(2, -7));  // turns a pair
    if (roll < 450) return drag(overACell(), 20, 45);
    if (roll < 550) return drag(nearTheBoard(), 1, 40);
    if (roll < 624) return key();
    if (roll < 625) return back();
    if (roll < 655) return pauseAndResume();
    if (roll < 700) return send(Events::ON_ACTIVATE_MAGIC_WAND);  // the next tap chooses the tile
    if (roll < 760) return tap(coin() ? onTheHighestTile() : onACell());
    if (roll < 800) return send(Events::ON_CHANGE_NEXT_PIECE);
    if (roll < 820) return watchRewardedVideo();
    if (roll < 840) return changeLanguage();
    frames(std::uniform_int_distribution<int>(1, 30)(random_));
  }

  int framesPlayed() const { return frames_; }
  int gamesStarted() const { return gamesStarted_; }
  int gamesOver() const { return gamesOver_; }
  int videosWatched() const { return videosWatched_; }
  // Watched videos that did not pay the coin pack once.
  int videosMispaid() const { return videosMispaid_; }
  // Called after every frame.
  std::function<void()> afterFrame;

 private:
  Quillmoor::Ripened::CtrlGame& game() { return *play_.game(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      play_.session.step(kStep);
      ++frames_;
      if (afterFrame) afterFrame();
    }
  }

  bool popUpOpen() {
    const Quillmoor::Ripened::CtrlUIManager* ui = game().ui;
    return ui && std::any_of(ui->kPopups.begin(), ui->kPopups.end(),
                             [ui](std::string_view popUp) { return ui->isPopUpOpen(popUp); });
  }

  // Presses play on the home screen, or restart or home on the lose screen; false on the others.
  bool leaveTheScreens() {
    const Quillmoor::Ripened::CtrlUIManager* ui = game().ui;
    if (!ui) return false;
    if (ui->homeScreenPanel && ui->homeScreenPanel->activeSelf()) {
      ++gamesStarted_;
      return click(*ui->homeScreenPanel, "PlayButton");
    }
    if (ui->loseScreenPanel && ui->loseScreenPanel->activeSelf()) {
      ++gamesOver_;
      return click(*ui->loseScreenPanel, coin() ? "RestartButton" : "HomeButton");
    }
    return false;
  }

  static bool click(engine::GameObject& screen, const char* button) {
    engine::GameObject* object = screen.findChild(button);
    auto* control = object ? object->GetComponent<engine::Button>() : nullptr;
    return control && control->Click();
  }

  ScreenPoint anywhere() {
    return {std::uniform_real_distribution<float>(0, 540)(random_), std::uniform_real_distribution<float>(0, 960)(random_)};
  }

  // A cell of the board, or now and then one beside it.
  ScreenPoint onACell() {
    std::uniform_int_distribution<int> cell(std::bernoulli_distribution(0.1)(random_) ? -1 : 0, 4);
    return play_.screenOf(static_cast<float>(cell(random_)), static_cast<float>(-cell(random_)));
  }

  // Where a player who knows the wand taps: the highest tile it can upgrade.
  ScreenPoint onTheHighestTile() {
    const auto& board = *game().model->board;
    engine::Vector2 best{2, -2};
    std::int32_t highest = 0;
    for (std::int32_t x = 0; x < board.size(); ++x) {
      for (std::int32_t y = 0; y < board.size(); ++y) {
        const auto& tile = board.pieces(x, y);
        if (!tile || tile->value <= highest || tile->value >= Quillmoor::Ripened::GamePiece::E) continue;
        highest = tile->value;
        best = {static_cast<float>(x), static_cast<float>(-y)};
      }
    }
    return play_.screenOf(best.x, best.y);
  }

  bool coin() { return std::bernoulli_distribution(0.5)(random_); }

  void tap(ScreenPoint at) {
    play_.session.pointerDown(0, at);
    frames(1);
    play_.session.pointerUp(0, at);
    frames(1);
  }

  // Where the finger brings the piece's top-left cell onto a cell of the board, give or take a
  // little.
  ScreenPoint overACell() {
    std::uniform_int_distribution<int> cell(0, 4);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    const engine::Vector3 rest = game().getPositionDependingOnRotation();
    return play_.screenOf(static_cast<float>(cell(random_)) + 0.5f - rest.x + jitter(random_),
                          static_cast<float>(-cell(random_)) - 1 - rest.y + jitter(random_));
  }

  ScreenPoint nearTheBoard() {
    return play_.screenOf(std::uniform_real_distribution<float>(-1.5f, 5.5f)(random_),
                          std::uniform_real_distribution<float>(-7, -0.5f)(random_));
  }

  // From anywhere to `to` and held there, in all for so many frames, sometimes with a second finger down meanwhile.
  void drag(ScreenPoint to, int fewestFrames, int mostFrames) {
    const bool secondFinger = std::bernoulli_distribution(0.1)(random_);
    play_.session.pointerDown(0, anywhere());
    for (int i = std::uniform_int_distribution<int>(fewestFrames, mostFrames)(random_); i > 0; --i) {
      play_.session.pointerMove(0, to);
      if (secondFinger && i == 3) play_.session.pointerDown(1, anywhere());
      frames(1);
    }
    play_.session.pointerUp(0, to);
    if (secondFinger) play_.session.pointerUp(1, to);
    frames(1);
  }

  void key() {
    static constexpr std::array<const char*, 7> kKeys{"Left", "Right", "Up", "Down", "Space", "R", "Enter"};
    play_.session.keyDown(kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_)]);
    frames(1);
  }

  // Closes the top popup, else goes home from a game; from home the back key would quit the
  // app, which ends a run.
  void back() {
    const GameModelStatus status = game().model->status;
    if (popUpOpen() || status == GameModelStatus::STARTED || status == GameModelStatus::FINISHED) {
      play_.session.backKey();
    }
    frames(1);
  }

  void pauseAndResume() {
    play_.session.applicationPause(true);
    frames(1);
    play_.session.applicationPause(false);
    frames(1);
  }

  void send(const std::string& event) {
    EventManager::SendEvent(event);
    frames(1);
  }

  // The shop's watch button: the ads controller shows the loaded video, the network plays it to
  // the end and the reward reaches the wallet on the main thread. A clip a tap started (the lose
  // popup's offer) ends first; a video still loading loads now. While the bin's flight is under
  // way (it debits when it lands) the wallet is left alone.
  void watchRewardedVideo() {
    platform::LocalRewardedVideos& network = play_.services.ads();
    CtrlAdsManager* ads = CtrlAdsManager::Instance();
    if (network.pausing() == Pause::Clip) endPause(network, Pause::Clip);
    if (network.pausing() == Pause::Load) endPause(network, Pause::Load);
    if (!ads || !network.isLoaded() || game().isRecycling()) return frames(1);
    const int before = CtrlStore::getAvailableRipenedCoins();
    ads->ShowRewardedVideo(CtrlAdsManager::COINS_PACK);
    endPause(network, Pause::Clip);
    ++videosWatched_;
    if (CtrlStore::getAvailableRipenedCoins() - before != CtrlAdsManager::COINS_PACK_AMOUNT) ++videosMispaid_;
  }

  // Ends the network's pause and plays the frame that hands its reports to the game.
  void endPause(platform::LocalRewardedVideos& network, Pause pause) {
    network.endPause(pause, kAdWait);
    network.settle(kAdWait);
    frames(1);
  }

  void changeLanguage() {
    static constexpr std::array<const char*, 8> kLanguages{"English", "German", "Spanish", "French",
                                                           "Italian", "Portuguese", "Greek", "Japanese"};
    Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(
        kLanguages[std::uniform_int_distribution<std::size_t>(0, kLanguages.size() - 1)(random_)]);
    frames(1);
  }

  PlaySession& play_;
  std::mt19937 random_{20261224};
  int frames_ = 0;
  int gamesStarted_ = 0;
  int gamesOver_ = 0;
  int videosWatched_ = 0;
  int videosMispaid_ = 0;
};

// The board views against the model once the playback has drained: one view per tile, on its
// cell, showing its value, and none besides; the holder shows the piece to place.
std::string disagreement(Quillmoor::Ripened::CtrlGame& game, engine::World& world) {
  const std::string board = PlayDump::board(world);
  std::istringstream lines(board);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::string expected = line.substr(0, 5);
    for (char& c : expected) c = c == '#' ? '0' : c;
    if (line.substr(7) != expected) return board;
  }
  int views = 0;
  for (const auto& child : game.board->children()) views += child->destroyPending() ? 0 : 1;
  int tiles = 0;
  for (std::int32_t x = 0; x < 5; ++x) {
    for (std::int32_t y = 0; y < 5; ++y) {
      const auto& tile = game.model->board->pieces(x, y);
      tiles += tile && tile->value != Quillmoor::Ripened::GamePiece::BLOCKER ? 1 : 0;
    }
  }
  if (views != tiles) return board + std::to_string(views) + " views for " + std::to_string(tiles) + " tiles\n";
  if (!game.isPlaying()) return {};
  int held = 0;
  for (const auto& child : game.nextPiece->children()) held += child->destroyPending() ? 0 : 1;
  if (held != game.model->nextBoard->GetBoardPiecesCount()) return PlayDump::next(world);
  return {};
}

// 100,000 frames (about 28 minutes of play) from one seed: about 3 s in the default build, 40 s
// under the sanitizers.
TEST(PlaySoakTest, ALongRandomRunKeepsTheViewsTheCoinsAndTheLogInOrder) {
  PlaySession play(true);
  play.game()->levelAsset = kLevel;
  engine::Debug::Capture log;
  play.session.step(kStep);  // the controller makes its model and starts the game
  RandomPlayer player(play);
  int checked = 0;
  std::string failure;
  int recyclingFrames = 0;
  std::map<std::string, int> events;
  EventManager::Instance()->setTrace([&](const std::string& name, const engine::Arguments&) { ++events[name]; });
  player.afterFrame = [&] {
    if (!failure.empty()) return;
    if (CtrlStore::getAvailableRipenedCoins() < 0) failure = "a negative balance";
    recyclingFrames = play.game()->isRecycling() ? recyclingFrames + 1 : 0;
    if (recyclingFrames > kLongestRecycleFrames) failure = "the piece never reached the bin";
    if (!PlayDump::settled(play.session.world())) return;
    ++checked;
    const std::string wrong = disagreement(*play.game(), play.session.world());
    if (!wrong.empty()) failure = "the views disagree with the model:\n" + wrong;
  };
  while (player.framesPlayed() < kFrames && failure.empty() && !play.session.quitting()) player.act();
  EXPECT_EQ(failure, "") << "at frame " << player.framesPlayed();
  EXPECT_FALSE(play.session.quitting());
  EXPECT_GT(checked, kFrames / 2);
  EXPECT_GE(player.gamesOver(), 3) << "games end and start again";
  EXPECT_GE(player.gamesStarted(), 2) << "from the home screen";
  EXPECT_GT(play.game()->model->state->highScore, 0);
  EXPECT_GT(player.videosWatched(), 0);
  EXPECT_EQ(player.videosMispaid(), 0) << "of " << player.videosWatched() << " videos";
  for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
  // What the run went through, as the bus saw it.
  for (const char* event : {"onPiecePlaced", "onBeforeMerge", "onBeforeBomb", "onPieceRotated", "onMagicWandPlaced",
                            "onMagicWandFailed", "onNextPieceChanged", "onPlacePieceFailed"}) {
    EXPECT_GT(events[event], 0) << event;
  }
  EXPECT_GT(events["onPiecePlaced"], 100);
  EventManager::Instance()->setTrace(nullptr);
}

}  // namespace
