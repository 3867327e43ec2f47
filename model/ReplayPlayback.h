#pragma once

#include <cstddef>
#include <memory>

#include "model/GameReplay.h"
#include "model/GameStats.h"
#include "model/MergeResolver.h"
#include "model/ModelEvents.h"
#include "model/SilentEventSender.h"

namespace Quillmoor::Ripened {

// Plays a replay back by the rules, one turn at a time, on a board of its own: each piece must
// be one or two adjacent tiles of 1 to 7 that fit where they were placed, each wand upgrade
// must raise a tile of 1 to 6 by one, and no turn may follow the one that filled the board.
// The merges are resolved again, silently, and scored as the game scores them. It touches no
// store and sends no event.
class ReplayPlayback {
 public:
  // Throws ReplayError when the first board holds a value outside 0 to 7.
  explicit ReplayPlayback(std::shared_ptr<const GameReplay> replay);

  const GameReplay& replay() const { return *replay_; }
  const GameBoard& board() const { return *board_; }
  const GameStats& stats() const { return stats_; }
  // The turns played so far.
  std::size_t played() const { return stats_.moves.size(); }
  bool finished() const { return played() == replay_->moves.size(); }

  // Plays the next turn and returns it with its merges; throws ReplayError, changing nothing,
  // when the rules refuse it or every turn has been played.
  const GameMove& step();
  // Throws ReplayError unless every turn was played and the score is the stored one.
  void checkEnd() const;

  // Every turn and the end's check; the statistics of the replayed game.
  static GameStats playThrough(std::shared_ptr<const GameReplay> replay);

 private:
  void checkPiece(const GameReplay::Move& move, const GameBoard& piece) const;
  void checkWand(const GameReplay::Move& move) const;
  [[noreturn]] void refuse(const std::string& reason) const;

  std::shared_ptr<const GameReplay> replay_;
  BoardPtr board_;
  GameStats stats_;
  ModelEvents events_{SilentEventSender::shared()};  // a replay announces nothing
  MergeResolver resolver_{events_};
};

}  // namespace Quillmoor::Ripened
