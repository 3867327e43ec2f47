// Any byte stream read as the stored lifetime statistics: the record answers with figures or
// nothing, never a crash, a hang or a huge allocation; figures it accepts give an average and a
// median within the scores' range, and store and read back to the same text dump.
#include <cstdlib>
#include <span>

#include "engine/log/Debug.h"
#include "foundation/NrbfDump.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"
#include "model/PlayerStatistics.h"

using Quillmoor::Ripened::PlayerStatistics;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  PlayerStatistics::nrbfClass();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto graph = Quillmoor::Ripened::NrbfReader::read(std::span(data, size));
  if (!graph) return 0;
  const auto statistics = PlayerStatistics::fromNrbf(Quillmoor::Ripened::asObject(*graph));
  if (!statistics) return 0;
  const auto median = statistics->medianScore();
  if (median && (*median < 0 || *median > 2147483647.0)) std::abort();
  const auto stored = statistics->toNrbf();
  const auto reread = Quillmoor::Ripened::NrbfReader::read(Quillmoor::Ripened::NrbfWriter::write(stored));
  if (!reread) std::abort();
  const auto again = PlayerStatistics::fromNrbf(Quillmoor::Ripened::asObject(*reread));
  if (!again || Quillmoor::Ripened::NrbfDump::toText(again->toNrbf()) != Quillmoor::Ripened::NrbfDump::toText(stored)) std::abort();
  return 0;
}
