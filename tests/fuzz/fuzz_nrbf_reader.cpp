// Any byte stream: the reader answers with a graph or nothing, never a crash, hang or huge
// allocation. A graph it accepts must write and read back to the same text dump.
#include <cstdlib>
#include <span>

#include "engine/log/Debug.h"
#include "foundation/NrbfDump.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"
#include "tests/fuzz/FuzzRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  registerFuzzClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quillmoor::Ripened;
  const auto graph = NrbfReader::read(std::span(data, size));
  if (!graph) return 0;
  const std::string dump = NrbfDump::toText(*graph);
  const auto again = NrbfReader::read(NrbfWriter::write(*graph));
  if (!again || NrbfDump::toText(*again) != dump) std::abort();
  return 0;
}
