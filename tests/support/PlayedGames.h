#pragma once

#include <memory>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/GameMove.h"
#include "model/GameStats.h"
#include "model/PlayerStatistics.h"

// Figures of `games` finished games of varied length: every third turn ripens three 1s, every
// fifth four 2s in the same turn (a combo), every seventh game opens with an explosion, every
// fourth has a drop taken back; each game ends on a full board of all seven values.
inline Quillmoor::Ripened::PlayerStatistics playedGames(int games) {
  using namespace Quillmoor::Ripened;
  const auto merge = [](int value, int count) {
    return std::make_shared<GameMerge>(value, count, std::vector<GameMergePieceDetail>{});
  };
  PlayerStatistics statistics;
  for (int game = 0; game < games; ++game) {
    GameStats stats;
    const int turns = 20 + (game * 11) % 23;
    for (int turn = 0; turn < turns; ++turn) {
      std::vector<MergePtr> merges;
      if (game % 7 == 0 && turn == 0) merges.push_back(merge(GamePiece::E, 3));
      if (turn % 3 == 0) merges.push_back(merge(1, 3));
      if (turn % 5 == 0) merges.push_back(merge(2, 4));
      stats.addMove(std::make_shared<GameMove>(std::make_shared<GameBoard>(2), 0, 0, std::move(merges)));
    }
    GameBoard board(5);
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) board.setPiece(x, y, std::make_shared<GamePiece>((x * 3 + y * 2 + game) % 7 + 1));
    }
    statistics.addGame(stats, board, game % 4 == 0);
  }
  statistics.addSecondsPlayed(std::int64_t{games} * 185);
  return statistics;
}
