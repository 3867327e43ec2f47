#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameReplay.h"

namespace Quillmoor::Ripened {

// The replays kept in the preference store under KEY (encrypted with the progress password):
// the last KEPT finished games, newest first, and the best one (the highest score; an equal
// score keeps the earlier game). A missing record is an empty one; an unreadable one counts as
// empty too, with a log line, and the store keeps its bytes aside when the next one replaces it.
class ReplayRecord {
 public:
  static constexpr const char* KEY = "_replays";
  static constexpr std::size_t KEPT = 20;

  std::shared_ptr<const GameReplay> best;
  std::vector<std::shared_ptr<const GameReplay>> last;

  // Adds a finished game: first among the last ones (the oldest beyond KEPT goes), and the best
  // when it scores more than the best so far.
  void add(std::shared_ptr<const GameReplay> replay);
  // "best", "last" (the newest) or N, 1 to the number kept, counting back from the newest;
  // null, with the reason in `error`, for anything else or a replay that is not there.
  std::shared_ptr<const GameReplay> pick(std::string_view which, std::string& error) const;

  static ReplayRecord load();
  // Stages the record and commits; false, with a log line, when the store did not keep it.
  bool store() const;
  // The end of a game: keeps its replay when it plays back to its score (a game that began in
  // the tutorial does not: its blockers are no part of a replay), else says why in a log line.
  // False when it was not kept.
  static bool keep(const GameReplay& replay);

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  static std::shared_ptr<ReplayRecord> fromNrbf(const NrbfObjectPtr& object);
};

}  // namespace Quillmoor::Ripened
