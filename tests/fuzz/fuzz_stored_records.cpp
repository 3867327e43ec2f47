// Any byte stream read as a stored record: the reader and the game's record conversions
// (settings, progress, statistics with their moves, merges and boards, the game in progress and
// its consistency checks, the kept replays, the daily games) answer with a record or
// nothing, never a crash, a hang or a huge allocation. A record that converts must store and
// convert back to the same text dump.
#include <cstdlib>
#include <span>

#include "engine/log/Debug.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfDump.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"
#include "model/DailyRecord.h"
#include "model/GameInProgress.h"
#include "model/GameState.h"
#include "model/GameStats.h"
#include "model/ReplayRecord.h"

namespace {

using namespace Quillmoor::Ripened;

template <class Record>
void convertBack(const NrbfObjectPtr& object) {
  const auto record = Record::fromNrbf(object);
  if (!record) return;
  const NrbfValue stored = record->toNrbf();
  const auto reread = NrbfReader::read(NrbfWriter::write(stored));
  if (!reread) std::abort();
  const auto again = Record::fromNrbf(asObject(*reread));
  if (!again || NrbfDump::toText(again->toNrbf()) != NrbfDump::toText(stored)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  GameSettings::nrbfClass();
  GameState::nrbfClass();
  GameStats::nrbfClass();
  GameInProgress::nrbfClass();
  ReplayRecord::nrbfClass();
  DailyRecord::nrbfClass();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto graph = NrbfReader::read(std::span(data, size));
  if (!graph) return 0;
  const NrbfObjectPtr object = asObject(*graph);
  convertBack<GameSettings>(object);
  convertBack<GameState>(object);
  convertBack<GameStats>(object);
  convertBack<GameInProgress>(object);
  convertBack<GameReplay>(object);
  convertBack<ReplayRecord>(object);
  convertBack<DailyRecord>(object);
  return 0;
}
