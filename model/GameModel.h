#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/EventSender.h"
#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/GameModelStatus.h"
#include "model/GameMove.h"
#include "model/GameState.h"
#include "model/GameStats.h"
#include "model/MergeResolver.h"
#include "model/ModelEvents.h"
#include "model/PieceRotation.h"
#include "model/PlacementPreview.h"
#include "model/PlayerStatistics.h"
#include "model/RandomSource.h"

namespace Quillmoor::Ripened {

// The rule engine: the playing board, the piece the player holds, the running game's
// statistics and the lasting progress. It reports what happens only through events, sent to
// its EventSender (the scene's bus by default). Event arguments are boxed as
// std::shared_ptr<GameBoard>, std::shared_ptr<GameMerge>, std::shared_ptr<GameMove>, int and
// std::vector<std::shared_ptr<GamePiece>>; onGameStateChange carries the model as a plain
// GameModel* (the owner keeps the model alive; listeners must not keep the pointer).
//
// The next-piece draw takes its numbers from the model's RandomSource, so a seed reproduces
// a game. Progress and statistics are stored through SecurePlayerPrefs in the currently
// bound preference store, unless the model is told to store nothing (setStorage).
//
// The running game is stored as a GameInProgress under GAME_KEY (its moves each under a key of
// their own, see StoredGame) by saveGameInProgress, which the front ends call after every turn
// (and saveModel, at pause and quit). The model's first InitModel resumes a stored game that
// can go on; every later InitModel (a new game, Reset) drops it, and so does the end of a game.
// A game left for the home screen (leaveGame) is kept, in memory and in the store, and the next
// StartGame continues it.
class GameModel {
 public:
  static constexpr std::int32_t BOARD_SIZE = 5;
  // Turns of a piece that bring it back as it was dealt.
  static constexpr std::int32_t QUARTER_TURNS = 4;
  // Preference keys of the stored progress and statistics records.
  static constexpr const char* STATE_KEY = "_currentState";
  static constexpr const char* STATS_KEY = "_currentStats";
  static constexpr const char* GAME_KEY = "_currentGame";
  // The player's figures over all finished games (PlayerStatistics).
  static constexpr const char* LIFETIME_KEY = "_playerStatistics";

  // Where the records live: in the bound preference store, or nowhere (bots and tools that
  // keep nothing). A model that stores nothing reads and writes no record and resumes no
  // game; InitModel goes on with the progress it holds (a new one when it holds none).
  enum class Storage { PlayerPrefs, None };

  // Seeded from std::random_device.
  GameModel();
  explicit GameModel(std::uint32_t seed);
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  void setRandomSource(std::shared_ptr<RandomSource> random);
  RandomSource& randomSource() const { return *random_; }
  // The sender is not owned; it must outlive its use by the model.
  void setEventSender(EventSender& sender) { events_.setSender(sender); }
  void setStorage(Storage storage) { storage_ = storage; }

  // Prepares a new game on an empty board, or on the board of a description in the text form
  // of GameBoard::asString (an empty description counts as none). Throws
  // BoardDescriptionError, changing nothing, when the description is malformed.
  //
  // The first InitModel of a model (status CREATED) resumes the stored game in progress
  // instead, when there is one that can go on: its board, piece to place, statistics and
  // tutorial progress (the high score rises to its score if the stored progress lags
  // behind). A stored game that cannot be read is logged and a new game is prepared; the
  // store keeps the stored bytes aside when the next saveGameInProgress replaces them. Any
  // later InitModel drops the stored game (and commits that): the player has left it.
  void InitModel();
  void InitModel(std::string_view boardDescr);
  // The board of a description as InitModel reads it (an empty one for an empty description);
  // throws BoardDescriptionError when it is malformed.
  static BoardPtr describedBoard(std::string_view boardDescr);
  // Whether the latest InitModel resumed a stored game.
  bool resumedGame() const { return resumed_; }
  void Reset();
  // Deals the first piece; when it continues a game (after a resuming InitModel or leaveGame)
  // it sends onNextPiece with the piece the player held instead.
  void StartGame();
  void StopGame();
  // The way home: a game that can be continued (started, or resumed and not yet started again)
  // stays as it is, for the next StartGame to continue; any other is Reset. Then StopGame.
  void leaveGame();
  // Whether the next StartGame continues a game instead of starting one.
  bool continuesGame() const { return continuePending_; }
  // Whether the running game was continued rather than started by the latest StartGame: its
  // start was counted when it first started. Already set when StartGame announces STARTED.
  bool continuedGame() const { return continued_; }
  void changeStatus(GameModelStatus newStatus);

  // Deals the next piece into nextBoard and sends onNextPiece.
  void NextMove();
  BoardPtr handleTutorialMove(const std::vector<std::int32_t>& existingBoardPieces);
  // Whether some empty cell has an empty orthogonal neighbour.
  bool canPutTwoPiece() const;
  bool isValidMove(std::int32_t x, std::int32_t y) const;
  // One turn with nextBoard's cell [0, 0] on (x, y): false, with no change and no event,
  // when the piece does not fit.
  bool PlayerPlacedPieceBoardOn(std::int32_t x, std::int32_t y, bool isWand = false);
  // What PlayerPlacedPieceBoardOn(x, y) would do with the piece to place turned `quarterTurns`
  // quarter turns clockwise first: its merges, its points and the board after them. Sends no
  // event, changes nothing and draws no random number. This and pieceRotation() need a
  // started game (a board and a piece to place).
  PlacementPreview previewPlacement(std::int32_t x, std::int32_t y, int quarterTurns = 0) const;
  // The same for the values of a piece as it lies on the values of a playing board: a caller
  // that previews many placements of one turn takes the values once
  // (ValueBoard(*model.board), ValueBoard(*model.nextBoard, quarterTurns)).
  static PlacementPreview previewPlacement(const ValueBoard& board, const ValueBoard& piece, std::int32_t x,
                                           std::int32_t y);
  // Whether the player may turn the piece to place now. RotatePiece itself turns any piece.
  PieceRotation pieceRotation() const;
  void RotatePiece();
  // The quarter turns RotatePiece gave the piece to place since it became nextBoard (0 to 3).
  std::int32_t nextPieceQuarterTurns() const;
  // The recycle bin: deals a different piece.
  void changeNextPiece();
  // Whether changeNextPiece can give another piece than the one held. It cannot when the deal
  // does not depend on the random numbers and gives the held piece again (turned or not):
  // during the tutorial (each step deals its own piece), on a board without tiles (1 and 2)
  // and on a board of 1s only (a single 1).
  bool canChangeNextPiece() const;
  // The magic wand: upgrades the tile on (x, y) by one level as a turn of its own. Empty
  // cells, cells off the board, "E" tiles and tutorial blockers (any value below 1) are
  // refused with onMagicWandFailed.
  void upgradePiece(std::int32_t x, std::int32_t y);

  // Taking back the last drop, a choice of the player's that the front end passes on (off by
  // default, so the bots and tools pay nothing for it; switched off, nothing can be taken back
  // until a placement after it is switched on again): the board,
  // the piece as it lay when it was placed (and its quarter turns), the statistics and the high
  // score go back to what they were before the last placement of a piece. Only the placement
  // of this turn, once a turn: nothing is there to take back after a power-up (the bin, the
  // wand), after the placement that ended the game or one of the tutorial, in a game resumed
  // or continued since, or for the turn of a piece that was taken back already.
  void offerTakeBacks(bool offered);
  bool canTakeBack() const { return beforeDrop_.has_value() && status == GameModelStatus::STARTED; }
  // False, changing nothing, unless canTakeBack. Sends onNextPiece with the piece given back.
  // The front end stores the game afterwards, as after a turn (saveGameInProgress).
  bool takeBackLastDrop();
  // Whether the running game had a take-back; a finished one counts as such in the figures of
  // all games.
  bool hasTakeBacks() const { return takenBackAt_.has_value(); }

  // Clears the 3 x 3 square around (x, y).
  void PutBombOn(std::int32_t x, std::int32_t y);
  // Resolves every merge started by the tiles of nextBoard placed at (startX, startY) (the
  // offsets are its width and height), or by the single cell when both offsets are 0;
  // cascades included, in the order they happened.
  std::vector<MergePtr> CalculateMerge(std::int32_t startX, std::int32_t startY, std::int32_t xOffset, std::int32_t yOffset);
  // The connected group of equal tiles reached from (x, y), depth first, each tile once; a
  // tile without an equal neighbour yields nothing.
  std::vector<PiecePtr> CalculateMerge(std::int32_t x, std::int32_t y);
  std::vector<PiecePtr> CalculateMerge(std::int32_t x, std::int32_t y, std::vector<GameBoard::Position>& alreadyMerged);

  // A missing, unreadable or wrong-typed stored record leaves the member null; a model that
  // stores nothing leaves it as it is.
  void loadState();
  void loadStats();
  // Store the record and commit: false, with a log line that names the key and the cause, when
  // the commit failed or the store refuses changes (true for a null member, or a model that
  // stores nothing: nothing to store).
  bool persistState();
  bool persistStats();
  // Stores the started game under GAME_KEY and commits; in any other status the stored game
  // is left as it is (true). Call it once a turn, rotation or recycle has returned (not from a
  // handler of its events: a wand turn holds its own piece until upgradePiece returns). When
  // only the piece has been turned since the game was last stored, only its quarter turns are
  // (StoredGame::stageTurn). False, with a log line, as for persistState.
  bool saveGameInProgress();
  // Statistics, progress and the game in progress: what the front ends store at pause and
  // quit. False when any of them was not stored.
  bool saveModel();

  // The figures of every finished game, read from the store at the first use (a missing or
  // unreadable record starts afresh, with a log line; the store keeps an unreadable one aside).
  // A finished game is counted and stored with the statistics of the game. Time played is the
  // wall-clock time the model spends STARTED; it is stored by saveModel and at the end of a game.
  PlayerStatistics& lifetimeStatistics();
  // After the application comes back from a pause: the time it was away is not played.
  void resumePlayClock();

  std::shared_ptr<GameState> state;
  std::shared_ptr<GameStats> stats;
  GameModelStatus status = GameModelStatus::CREATED;
  float singlePiecePropability = 0.3f;
  BoardPtr board;
  BoardPtr nextBoard;

 private:
  BoardPtr dealDraw(const std::vector<std::int32_t>& existingBoardPieces);
  // The piece the next deal gives whatever the random numbers; null when they decide it.
  BoardPtr certainDeal() const;
  void endTutorial();
  void finishGame();
  // Adds the time since the play clock started to the seconds not yet stored; the clock then
  // runs on from now while `running`, and stops otherwise.
  void countPlayTime(bool running);
  // Stages the lifetime figures with the seconds not yet stored (no commit).
  void stageLifetimeStatistics();
  void fillTutorialBlockers();
  bool resumeStoredGame();
  bool forgetStoredGame();
  bool stores() const { return storage_ == Storage::PlayerPrefs; }
  // Whether the stored game record holds this game as it is but for the turns of its piece.
  bool onlyTurnedSinceStored() const;

  // The piece RotatePiece last turned and its quarter turns; they count for nextBoard only
  // while it is that very piece.
  struct TurnedPiece {
    BoardPtr piece;
    std::int32_t quarterTurns = 0;
  };

  // The statistics whose first `moves` moves are in the store already, and the piece to place
  // and the board (GameBoard::asString) that the stored game record holds (no piece: no record
  // of this game).
  struct StoredMoves {
    std::shared_ptr<GameStats> stats;
    std::size_t moves = 0;
    BoardPtr piece;
    std::string board;
  };

  // The game as it was before the last placement, while it can be taken back.
  // The moves are kept as their number: a game only ever adds moves at its end.
  struct BeforeDrop {
    GameBoard board;
    BoardPtr piece;
    TurnedPiece turned;
    GameStats figures;
    std::size_t moves = 0;
    std::int32_t highScore = 0;
  };

  std::shared_ptr<RandomSource> random_;
  Storage storage_ = Storage::PlayerPrefs;
  TurnedPiece turned_;
  bool takeBacksOffered_ = false;
  std::optional<BeforeDrop> beforeDrop_;
  // The game's number of moves at its last take-back; none in a game without one.
  std::optional<std::size_t> takenBackAt_;
  StoredMoves stored_;
  std::shared_ptr<PlayerStatistics> lifetime_;
  std::optional<std::int64_t> playingSince_;
  std::int64_t unsavedSeconds_ = 0;
  bool resumed_ = false;
  bool continuePending_ = false;
  bool continued_ = false;
  ModelEvents events_;
  MergeResolver resolver_{events_};
};

}  // namespace Quillmoor::Ripened
