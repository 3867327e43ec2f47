#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/text/EventPrinter.h"
#include "app/text/TextCommand.h"
#include "app/text/TextGame.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameBoard.h"
#include "model/GameModel.h"
#include "model/PieceBounds.h"
#include "model/SilentEventSender.h"
#include "model/RandomSource.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/SignalledChild.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::RandomSource;
using Quillmoor::Ripened::SecurePlayerPrefs;
using ripen::app::EventPrinter;
using ripen::app::TextGame;

// What a finished session leaves behind: its exit code and the full text of both output streams.
struct Session {
  int code;
  std::string out;
  std::string err;
};

// The whole input is given up front, and the game leaves when it runs out, so a script needs no
// quit at its end. Without --data-dir or --sandbox in args the session would not be confined to a
// test's own storage.
Session play(const std::vector<std::string>& args, const std::string& input, bool colorTerminal = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = ripen::app::runText(args, in, out, err, colorTerminal, true);
  return {code, out.str(), err.str()};
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// The last status line and what follows it.
std::string lastScreen(const std::string& out) { return out.substr(out.rfind("Score ")); }

// The screen whose status line starts at `start`, up to the prompt after it.
std::string screenAt(const std::string& out, std::size_t start) {
  // A missing prompt makes the length run past the end, and substr then returns the rest. start
  // itself must be a found position, since substr throws std::out_of_range for npos.
  return out.substr(start, out.find("\n> ", start) - start);
}

// Whether a board row of the text shows a tutorial blocker.
bool showsBlocker(const std::string& text) {
  // Looks at the five numbered board rows alone, so that ### elsewhere on the screen does not
  // count.
  for (char row = '1'; row <= '5'; ++row) {
    for (const std::string& line : linesStartingWith(text, std::string("   ") + row + "  ")) {
      if (line.find("###") != std::string::npos) return true;
    }
  }
  return false;
}

// Builds the arguments for a session on the test's own folder, with the extra options behind it.
std::vector<std::string> dataDirArgs(const TempFolder& dir, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--data-dir", dir.path().string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(TextGameTutorial, PlaysToItsEndAndARestartResumesTheGameAfterIt) {
  TempFolder dir;
  // A rotation request at the second step is refused; the third step needs one turn.
  const Session first = play(dataDirArgs(dir, {"--seed", "7", "--events"}), "3 3\nr\n2 4\nr\n4 3\n");
  ASSERT_EQ(first.code, 0) << first.err;
  // The typed lines take the tutorial through all of its steps: 3 3 is the first placement, the r
  // after it is refused, 2 4 is the second, and the next r turns the last pair before 4 3.
  for (const char* step : {"Tutorial 1/3", "Tutorial 2/3", "Tutorial 3/3", "Tutorial done"}) {
    EXPECT_NE(first.out.find(step), std::string::npos) << step;
  }
  EXPECT_NE(first.out.find("The pair cannot be turned in this step of the tutorial: place it as it lies."), std::string::npos);
  EXPECT_NE(first.out.find("Ripened: 3 x (1) became one -2-."), std::string::npos);

  // The space at the end of the prefix keeps event onNextPieceChanged out of the list.
  const std::vector<std::string> dealt = linesStartingWith(first.out, "event onNextPiece ");
  // Three tutorial pieces and the first piece after them. Asserted because the lines below index
  // into the list.
  ASSERT_EQ(dealt.size(), 4u) << first.out;
  EXPECT_EQ(dealt[0], "event onNextPiece board(10/00)");
  EXPECT_EQ(dealt[1], "event onNextPiece board(21/00)");
  EXPECT_EQ(dealt[2], "event onNextPiece board(12/00)");
  // The fourth piece is the model's first random draw (the tutorial draws no numbers); the
  // board then holds values up to 2.
  RandomSource random(7);
  // Repeats the model's draw with a source of the same seed; the values, the chance and the order
  // of draws must match the model's for the boards to agree.
  EXPECT_EQ(dealt[3], "event onNextPiece " + EventPrinter::board(*GameBoard::getPieceBoard({2}, 0.3f, random)));
  EXPECT_TRUE(showsBlocker(first.out));
  // Earlier screens do show blockers, as the line above checks, so this one proves that the end of
  // the tutorial removed them.
  EXPECT_FALSE(showsBlocker(lastScreen(first.out))) << "blockers left after the tutorial";
  EXPECT_NE(first.out.find("Progress saved."), std::string::npos);

  const Session second = play(dataDirArgs(dir), "new\nquit\n");
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out.find("Tutorial"), std::string::npos);
  EXPECT_FALSE(showsBlocker(second.out));
  EXPECT_NE(second.out.find("Resuming your game where you left it.\n"), std::string::npos) << second.out;
  // The last screen of the first session and the first screen of the second are both cut at the
  // prompt, which makes them comparable as a whole.
  EXPECT_EQ(screenAt(second.out, second.out.find("Score ")), screenAt(first.out, first.out.rfind("Score ")))
      << "score, board and piece as they were";
  // A new game resets the score, but the high score of 3 stays.
  const std::string afterNew = lastScreen(second.out);
  EXPECT_NE(afterNew.find("Score 0   High score 3   Level 1"), std::string::npos) << second.out;
  EXPECT_NE(afterNew.find("Piece to place:\n      (1) -2-\n"), std::string::npos) << second.out;
}

// The output of `fd` until it holds `text`; empty when it does not within ten seconds.
std::string readUntil(int fd, const std::string& text) {
  std::string got;
  pollfd ready{fd, POLLIN, 0};
  // The limit of 10000 ms starts anew with each wait. When the writer is gone, poll still reports
  // the descriptor, read returns 0 and the loop ends.
  while (got.find(text) == std::string::npos && poll(&ready, 1, 10000) == 1) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got.find(text) == std::string::npos ? std::string() : got;
}

// SIGKILL gives the child no chance to store anything on its way out, so whatever the second
// session resumes must have been written right after the move.
TEST(TextGameTutorial, AGameKilledAfterAMoveResumesAtThatMoveAndItsMergeStillHappens) {
  TempFolder dir;
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    // The child now works on descriptors 0 and 1. A leftover copy of the input's write end would
    // keep it from ever seeing the end of its own input.
    for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
    // _exit ends the child here: it must not return into the test framework or run destructors,
    // which belong to the parent's objects such as the folder.
    _exit(ripen::app::runText(dataDirArgs(dir)));
  }
  // The parent drops the ends it does not use; holding output[1] would hide the end of output when
  // the child is gone.
  close(input[0]);
  close(output[1]);
  const std::string moves = "3 3\n2 4\n";
  ASSERT_EQ(write(input[1], moves.data(), moves.size()), static_cast<ssize_t>(moves.size()));
  // The third step is on screen only after both moves were played, so the kill cannot come before
  // the second one.
  const std::string beforeKill = readUntil(output[0], "Tutorial 3/3");
  kill(child, SIGKILL);
  int status = 0;
  // Reaps the child, so that the process is gone before the next session opens the same store.
  waitpid(child, &status, 0);
  close(input[1]);
  close(output[0]);
  // Checked after the kill and the closes, so that a failure leaves neither a child nor open pipes
  // behind.
  ASSERT_FALSE(beforeKill.empty()) << "the second move was not shown";
  ASSERT_TRUE(WIFSIGNALED(status));

  // One turn and the placement at 4 3 finish the tutorial, with the merge that the killed game had
  // been set up for.
  const Session resumed = play(dataDirArgs(dir), "r\n4 3\nquit\n");
  ASSERT_EQ(resumed.code, 0) << resumed.err;
  EXPECT_NE(resumed.out.find("Resuming the tutorial where you left it.\n"), std::string::npos) << resumed.out;
  EXPECT_EQ(resumed.out.find("Tutorial 1/3"), std::string::npos) << resumed.out;
  EXPECT_EQ(screenAt(resumed.out, resumed.out.find("Score ")), screenAt(beforeKill, beforeKill.rfind("Score ")));
  EXPECT_NE(resumed.out.find("Ripened: 3 x (1) became one -2-."), std::string::npos) << resumed.out;
  EXPECT_NE(resumed.out.find("Tutorial done"), std::string::npos) << resumed.out;
}

TEST(TextGameTutorial, EndOfInputStoresStatisticsAndSettings) {
  TempFolder dir;
  // The input stops after two moves without a quit, so the storing tested here is caused by the
  // end of input.
  ASSERT_EQ(play(dataDirArgs(dir, {"--seed", "3"}), "3 3\n2 4\n").code, 0);

  auto store = engine::PreferenceStore::open(dir / "ripen.db");
  // Binds the preferences to the opened store; the HasKey call and the model's load calls below
  // read through it.
  engine::PlayerPrefs::Scope bound(*store);
  EXPECT_TRUE(SecurePlayerPrefs::HasKey("settings"));
  GameModel model(1);
  model.loadStats();  // written only by a game end or a save
  ASSERT_NE(model.stats, nullptr);
  EXPECT_EQ(model.stats->moves.size(), 2u);
  model.loadState();
  ASSERT_NE(model.state, nullptr);
  // Steps count from 0: after two moves the stored step is 2, shown to the player as Tutorial 3/3.
  EXPECT_EQ(model.state->tutorial->tutorialStep, 2);
  EXPECT_FALSE(model.state->tutorial->hasFinished);
}

std::string fileContents(const std::filesystem::path& path) {
  // A missing file and a folder in its place both read as empty, which is why the store test also
  // compares whether the path exists.
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Completes the tutorial: two placements, one turn and the placement that merges the three 1s.
constexpr const char* kTutorialMoves = "3 3\n2 4\nr\n4 3\n";

// A store that cannot keep the progress is named with its cause before the first move and at
// every store, nothing is reported as saved, the exit code is 1, and the file stays as it was.
TEST(TextGameStore, AStoreThatCannotKeepTheProgressSaysWhyFromTheStart) {
  for (const UnusableDataFolder& c : unusableDataFolders()) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::filesystem::path dataDir = c.prepare(dir);
    const std::string before = fileContents(dir / "ripen.db");
    const bool existed = std::filesystem::exists(dir / "ripen.db");
    const Session session = play({"--data-dir", dataDir.string(), "--seed", "5"}, "quit\n");
    EXPECT_EQ(session.code, 1);
    const auto warning = session.out.find("This game's progress will not be kept: ");
    ASSERT_NE(warning, std::string::npos) << session.out;
    EXPECT_LT(warning, session.out.find("Score ")) << "the player is told before the first move";
    EXPECT_NE(session.out.find(c.why, warning), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("Progress not kept: "), std::string::npos);
    EXPECT_EQ(session.out.find("Progress saved."), std::string::npos);
    EXPECT_TRUE(fileContents(dir / "ripen.db") == before) << "the store file was changed";
    EXPECT_EQ(std::filesystem::exists(dir / "ripen.db"), existed) << "nothing is stored beside the file in the way";
  }
}

// A damaged store is salvaged at the start: the player is told what could not be read before
// the first move, and the game keeps its progress in the fresh store.
TEST(TextGameStore, ADamagedStoreIsSalvagedAndThePlayerToldWhatWasLost) {
  TempFolder dir;
  ASSERT_EQ(play(dataDirArgs(dir), kTutorialMoves).code, 0);
  damagePage(dir / "ripen.db", rootPageOf(dir / "ripen.db", "prefs"));
  const Session session = play(dataDirArgs(dir), "quit\n");
  EXPECT_EQ(session.code, 0) << session.out;
  const std::string notice = (dir / "ripen.db").string() +
                             " was damaged: what could be read of it is kept, but some of the settings, progress and "
                             "achievements could not be read and start afresh (the damaged file is kept as " +
                             (dir / "ripen.db.damaged-").string();
  const auto told = session.out.find(notice);
  ASSERT_NE(told, std::string::npos) << session.out;
  EXPECT_LT(told, session.out.find("Score ")) << "the player is told before the first move";
  EXPECT_EQ(session.out.find("will not be kept"), std::string::npos) << session.out;
  EXPECT_NE(session.out.find("Progress saved."), std::string::npos) << session.out;
  EXPECT_NE(play(dataDirArgs(dir), "quit\n").out.find("Progress saved."), std::string::npos)
      << "the next start finds a sound store";
}

// The commands of a whole first game from `seed`: the tutorial, then each piece on the first
// cell where it fits (a pair turned as often as needed), until the board is full.
std::string wholeFirstGame(std::uint32_t seed) {
  // Plays on a model of its own with an in-memory store, and writes down what a player would have
  // to type. The commands fit only a session that starts fresh with the same seed, since the same
  // pieces must be dealt.
  auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bound(*store);
  GameModel model(seed);
  model.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  model.InitModel();
  model.StartGame();
  std::string commands;
  while (model.status != Quillmoor::Ripened::GameModelStatus::FINISHED) {
    const bool pair = model.nextBoard->GetBoardPiecesCount() > 1;
    bool placed = false;
    for (int turn = 0; turn < 4 && !placed; ++turn) {
      for (std::int32_t y = 0; y < GameModel::BOARD_SIZE && !placed; ++y) {
        for (std::int32_t x = 0; x < GameModel::BOARD_SIZE && !placed; ++x) {
          if (!model.isValidMove(x, y)) continue;
          // Turns the piece's origin into what the player types, which counts from 1 and names the
          // piece's leftmost column and top row: x = 2 with left = 1 becomes column 4. Read before
          // the placement, which may replace nextBoard.
          const auto bounds = *Quillmoor::Ripened::PieceBounds::of(*model.nextBoard);
          commands += std::to_string(x + 1 + bounds.left) + " " + std::to_string(y + 1 + bounds.top) + "\n";
          placed = model.PlayerPlacedPieceBoardOn(x, y);
        }
      }
      // Reached when a whole scan found no cell. The model is turned and the same turn is written
      // as r, which keeps both in step; a single tile is not turned.
      if (!placed && pair) {
        model.RotatePiece();
        commands += "r\n";
      }
    }
    if (!placed) ADD_FAILURE() << "no cell for the piece";
    // Without this the loop would never end, because the game does not finish while the piece
    // stays unplaced.
    if (!placed) break;
  }
  return commands;
}

// The tutorial's end, the game's end and a new game store the progress; each says at once that
// it was not kept.
TEST(TextGameStore, EveryStoreOnAFileThatIsNotAStoreIsReported) {
  TempFolder dir;
  std::ofstream(dir / "ripen.db") << 'x';
  const Session session = play(dataDirArgs(dir, {"--seed", "5"}), wholeFirstGame(5) + "new\nquit\n");
  EXPECT_EQ(session.code, 1);
  const auto reportAfter = [&](const std::string& where) {
    auto at = session.out.find(where);
    if (at == std::string::npos) return false;
    at += where.size();
    const auto report = session.out.find("Progress not kept: ", at);
    return report != std::string::npos && report < session.out.find("> ", at);
  };
  EXPECT_TRUE(reportAfter("Tutorial done.")) << session.out;
  EXPECT_TRUE(reportAfter("Game over: the board is full.")) << session.out;
  EXPECT_TRUE(reportAfter("> new")) << session.out;
  EXPECT_TRUE(reportAfter("> quit")) << session.out;
}

// The game in a child process on its standard input and output, ended by SIGTERM as soon as
// the first prompt is out: the signal may come before the child waits in its read, which must
// end the input all the same.
Session terminatedAtThePrompt(const std::vector<std::string>& args) {
  const auto game = [&args] {
    engine::Debug::SetSink({});
    return ripen::app::runText(args);
  };
  // The helper sends SIGTERM once the prompt has appeared in the child's output and collects the
  // child's exit code and text.
  const ChildRun run = signalledOnceShown(game, "\n> ", SIGTERM);
  return {run.code, run.out, run.err};
}

TEST(TextGameStore, SigtermStoresAndChecksTheCommitLikeQuit) {
  TempFolder kept;
  const Session saved = terminatedAtThePrompt(dataDirArgs(kept));
  EXPECT_EQ(saved.code, 0) << saved.out;
  EXPECT_NE(saved.out.find("Progress saved."), std::string::npos) << saved.out;
  EXPECT_TRUE(std::filesystem::exists(kept / "ripen.db"));

  TempFolder damaged;
  std::ofstream(damaged / "ripen.db") << 'x';
  const Session notKept = terminatedAtThePrompt(dataDirArgs(damaged));
  EXPECT_EQ(notKept.code, 1) << notKept.out;
  EXPECT_NE(notKept.out.find("Progress not kept: " + (damaged / "ripen.db").string() + " is damaged"), std::string::npos)
      << notKept.out;
}

TEST(TextGameStore, AReadOnlyFolderIsReadAndReportedAsNotKept) {
  ScratchMount disk(1024 * 1024);
  // Where no scratch file system can be mounted, the test is skipped and gives the cause.
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  // The progress has to be stored while the disk can still be written; the read-only session then
  // finds the high score of 3.
  ASSERT_EQ(play({"--data-dir", disk.path().string()}, kTutorialMoves).code, 0);
  ASSERT_TRUE(disk.setReadOnly(true));
  const Session session = play({"--data-dir", disk.path().string()}, "quit\n");
  // Made writable again before the session is judged, so the mount is restored whatever the checks
  // below find.
  ASSERT_TRUE(disk.setReadOnly(false));
  EXPECT_EQ(session.code, 1);
  EXPECT_NE(session.out.find("This game's progress will not be kept: "), std::string::npos) << session.out;
  EXPECT_NE(session.out.find("is read-only (Read-only file system)"), std::string::npos) << session.out;
  EXPECT_NE(session.out.find("High score 3"), std::string::npos) << "the stored progress is still played with";
  EXPECT_NE(session.out.find("Progress not kept: "), std::string::npos);
}

TEST(TextGameStore, AFullDiskIsReportedWhenTheProgressIsStored) {
  ScratchMount disk(256 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  ASSERT_EQ(play({"--data-dir", disk.path().string()}, kTutorialMoves).code, 0);
  // Another connection keeps the store's shared-memory file, so the game still opens it.
  const auto holder = engine::PreferenceStore::open(disk / "ripen.db");
  // Filled after the store exists and is held open: opening it works, and the lack of space shows
  // when the progress is written.
  disk.fill("filler");
  const Session session = play({"--data-dir", disk.path().string(), "--seed", "2"}, "1 1\nquit\n");
  EXPECT_EQ(session.code, 1);
  EXPECT_EQ(session.out.find("will not be kept"), std::string::npos) << "nothing is known to fail at the start";
  EXPECT_NE(session.out.find("Progress not kept: the disk holding " + (disk / "ripen.db").string() + " is full"),
            std::string::npos)
      << session.out;
}

TEST(TextGameSandbox, MergeAndExplosionShowEveryDetailInTheEventLines) {
  // In the first part 3 1 puts a 1 at cell (2,0), since typed positions count from 1 and event
  // lines from 0. It joins the 1s at (0,0) and (1,0), which lie 2 and 1 cells away. The second
  // part does the same with E tiles, whose merge explodes and clears the filled cells around
  // (2,0): 4 at (1,1), 3 at (2,1) and 3 at (3,0).
  const Session session = play({"--sandbox", "--events", "--seed", "1"},
                               "board 11000/00000/00000/00000/00000\n"
                               "next 1\n"
                               "3 1\n"
                               "board EE.3./.43../...../...../.....\n"
                               "next E\n"
                               "3 1\n");
  ASSERT_EQ(session.code, 0) << session.err;
  const std::vector<std::string> merges = linesStartingWith(session.out, "event onBeforeMerge ");
  ASSERT_EQ(merges.size(), 2u) << session.out;
  EXPECT_EQ(merges[0],
            "event onBeforeMerge merge(value=1 count=3 tiles=[(1,0) dir=West dist=1 speed=1; "
            "(2,0) dir=None dist=0 speed=0; (0,0) dir=West dist=2 speed=2])");
  EXPECT_EQ(merges[1],
            "event onBeforeMerge merge(value=E count=3 tiles=[(1,0) dir=West dist=1 speed=1; "
            "(2,0) dir=None dist=0 speed=0; (0,0) dir=West dist=2 speed=2])");
  // The cleared tiles keep their cells in the after-line, when they are already off the board.
  const std::string cleared = " 2, 0, tiles[4@(1,1), 3@(2,1), 3@(3,0)]";
  // Comparing whole lists also checks that there was exactly one explosion.
  EXPECT_EQ(linesStartingWith(session.out, "event onBeforeBomb"), std::vector<std::string>{"event onBeforeBomb" + cleared});
  EXPECT_EQ(linesStartingWith(session.out, "event onAfterBomb"), std::vector<std::string>{"event onAfterBomb" + cleared});
  EXPECT_NE(session.out.find("Boom: 3 x *E* exploded"), std::string::npos);
  EXPECT_NE(session.out.find("Score 24"), std::string::npos) << "3 for the 1s and 21 for the E group";
  EXPECT_NE(session.out.find("Sandbox closed; nothing was kept."), std::string::npos);
}

TEST(TextGameSandbox, AFullBoardEndsTheGameWithASummaryAndOffersANewOne) {
  // The first merge earns the 3 points of the summary. The second board leaves one free cell, at 5
  // 5, and its neighbours are 2s, so the 1 fills the board without merging. The next two lines are
  // tried after the end, and new starts over.
  const Session session = play({"--sandbox", "--seed", "1"},
                               "board 11000/00000/00000/00000/00000\n"
                               "next 1\n"
                               "3 1\n"
                               "board 12121/21212/12121/21212/1212.\n"
                               "next 1\n"
                               "5 5\n"
                               "3 3\n"
                               "r\n"
                               "new\n");
  ASSERT_EQ(session.code, 0) << session.err;
  const std::string summary = session.out.substr(session.out.find("Game over: the board is full."));
  EXPECT_NE(summary.find("Score          3 (new high score)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Tiles merged   3"), std::string::npos);
  EXPECT_NE(summary.find("Coins won      6"), std::string::npos);
  EXPECT_NE(summary.find("Levels gained  0 (now level 1, 0% of the way to level 2)"), std::string::npos);
  EXPECT_NE(summary.find("Type \"new\" for a new game, or \"quit\"."), std::string::npos);
  EXPECT_EQ(linesStartingWith(summary, "The game is over: type \"new\" for a new game, or \"quit\".").size(), 2u)
      << "a placement and a rotation after the end";
  EXPECT_NE(lastScreen(session.out).find("Score 0   High score 3"), std::string::npos) << lastScreen(session.out);
}

// Every bad line is answered with a message and leaves the game as it was.
TEST(TextGameInput, BadLinesGetAMessageAndChangeNothing) {
  struct Case {
    std::string line;
    const char* message;
  };
  // The set-up line has put a 1 in the first cell, and the piece to place is the pair 1 2. The
  // last two cases check that control characters come back escaped and that 300 characters exceed
  // the limit of 256.
  const Case cases[] = {
      {"hello", "Unknown command \"hello\". Type \"help\" for the commands."},
      {"3", "A placement takes a column and a row"},
      {"p 3", "A placement takes a column and a row"},
      {"place 1 2 3", "A placement takes a column and a row"},
      {"3 two", "must be whole numbers"},
      {"2.5 1", "must be whole numbers"},
      {"99999999999 1", "must be whole numbers"},
      {"0 3", "Column and row go from 1 to 5"},
      {"6 1", "Column and row go from 1 to 5"},
      {"3 -1", "Column and row go from 1 to 5"},
      {"1 1", "Cannot place there"},  // occupied
      {"5 2", "Cannot place there"},  // the pair's second tile would hang off the board
      {"r now", "\"r\" takes nothing after it"},
      {"next 8", "\"8\" is not a tile value"},
      {"next 0", "\"0\" is not a tile value"},
      {"next 1 2 3", "\"next\" takes one or two tile values"},
      {"board 0000", "The board has 4 cells, 25 needed"},
      {"board 00000/0000/00000/00000/00000", "Row 2 has 4 cells, 5 needed"},
      {"board 0000x/00000/00000/00000/00000", "\"x\" is not a cell"},
      {"board 00000/00000/00000/00000", "The board has 4 rows, 5 needed"},
      {"board -1-1-1-1-1/00000/00000/00000/00E00", "Tutorial blockers (-1) cannot be set"},
      {"\x1b[2J\x1b[31mred", "Unknown command \"\\x1b[2J\\x1b[31mred\""},
      {std::string(300, 'x'), "That line is longer than 256 characters; it was ignored."},
  };
  const std::string setUp = "board 1..../...../...../...../.....\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case gets an empty store, so nothing carries over from the line before.
    auto store = engine::PreferenceStore::inMemory();
    engine::PlayerPrefs::Scope bound(*store);
    std::istringstream in(setUp + c.line + "\n");
    std::ostringstream out;
    TextGame::Options options;
    options.sandbox = true;
    // Built directly and not through runText, because the checks below need the model after the
    // run.
    TextGame game(in, out, options);
    // A refused line is no failure of the session: the exit code stays 0.
    EXPECT_EQ(game.run(), 0);
    EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    // The board from the set-up, the waiting pair and the empty move list together show that the
    // bad line had no effect.
    EXPECT_EQ(game.model().board->asString(), "10000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
    EXPECT_EQ(EventPrinter::board(*game.model().nextBoard), "board(12/00)");
    EXPECT_TRUE(game.model().stats->moves.empty());
  }
}

TEST(TextGameInput, TheEchoShowsInputEscapedAndCut) {
  const Session session = play({"--sandbox"}, "\x1b]0;title\x07\n" + std::string(100, 'y') + "\n");
  EXPECT_EQ(session.out.find_first_of("\x1b\x07"), std::string::npos) << "raw control characters in the output";
  EXPECT_NE(session.out.find("> \\x1b]0;title\\x07\n"), std::string::npos) << session.out;
  // The 100 characters are cut to 40 and three dots, in the echo as well as in the message.
  EXPECT_NE(session.out.find("> " + std::string(40, 'y') + "...\nUnknown command \"" + std::string(40, 'y') + "...\""),
            std::string::npos);
}

TEST(TextGameInput, AStopRequestEndsTheInputAndTheGameLeavesAsOnQuit) {
  TempFolder dir;
  std::istringstream in("3 3\n2 4\n");
  std::ostringstream out;
  std::ostringstream err;
  // The last argument is asked whether to stop and says yes from the start, so both moves stay
  // unread. The game still stores its progress and returns 0.
  EXPECT_EQ(ripen::app::runText(dataDirArgs(dir), in, out, err, false, true, [] { return true; }), 0);
  EXPECT_EQ(out.str().find("> 3 3"), std::string::npos) << "no line is read once a stop is requested";
  EXPECT_NE(out.str().find("Progress saved."), std::string::npos) << out.str();
}

TEST(TextGameInput, SandboxCommandsAreRefusedInAPlayersGame) {
  TempFolder dir;
  // The placement after the two refused commands is a normal tutorial move, which shows that the
  // game goes on.
  const Session session = play(dataDirArgs(dir), "board 00000/00000/00000/00000/00000\nnext 1\n3 3\n");
  ASSERT_EQ(session.code, 0);
  EXPECT_NE(session.out.find("\"board\" works only in the sandbox (\"ripen text --sandbox\")."), std::string::npos);
  EXPECT_NE(session.out.find("\"next\" works only in the sandbox"), std::string::npos);
  EXPECT_NE(session.out.find("Tutorial 2/3"), std::string::npos) << "the tutorial went on as usual";
}

TEST(TextGameOutput, ColoursOnlyOnATerminalWithoutNoColor) {
  struct Case {
    bool terminal;
    bool noColor;
    bool colored;
  };
  // Colour needs a terminal and no --no-color, so one case of the three has it.
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    std::vector<std::string> args{"--sandbox"};
    if (c.noColor) args.push_back("--no-color");
    // The empty input limits the session to what is printed without any command.
    const Session session = play(args, "", c.terminal);
    EXPECT_EQ(session.out.find("\x1b[") != std::string::npos, c.colored) << c.terminal << c.noColor;
  }
}

TEST(TextGameOutput, OneSeedDealsTheSamePieces) {
  const std::string moves = "1 1\n1 2\n1 3\n1 4\n1 5\n3 1\n3 2\n3 3\n";
  // Collects the lines about dealt pieces; the typed moves are the same for each seed, so the seed
  // is the one input that differs.
  const auto dealt = [&](const char* seed) {
    return linesStartingWith(play({"--sandbox", "--events", "--seed", seed}, moves).out, "event onNextPiece");
  };
  EXPECT_EQ(dealt("9"), dealt("9"));
  EXPECT_NE(dealt("9"), dealt("10"));
}

TEST(TextCommandLine, WrongArgumentsGetAReasonAndTheUsage) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--bogus"},
      {"extra"},
      {"--seed"},
      {"--seed", "x"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed=1.5"},
      {"--data-dir"},
      {"--data-dir="},
      {"--sandbox", "--data-dir", "/nowhere"},
  };
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.front());
    const Session session = play(args, "");
    EXPECT_EQ(session.code, 2);
    EXPECT_NE(session.err.find("ripen text: "), std::string::npos);
    EXPECT_NE(session.err.find("usage: ripen text"), std::string::npos);
    EXPECT_TRUE(session.out.empty());
  }
  EXPECT_EQ(play({"--sandbox", "--seed=4294967295"}, "").code, 0);
  EXPECT_EQ(play({"--sandbox", "--verbose"}, "").code, 0) << "the option of `ripen --verbose` without a display";
  EXPECT_NE(play({"--\x1b[2J"}, "").err.find("unknown argument \"--\\x1b[2J\""), std::string::npos);
}

}  // namespace
