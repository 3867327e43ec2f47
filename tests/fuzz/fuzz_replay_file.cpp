// Any text read as a replay file: a replay played through by the rules or a refusal with a line
// and a reason, never a crash or a hang. A replay that is read writes back to a text that reads
// as the same replay.
#include <cstdlib>
#include <string_view>

#include "engine/log/Debug.h"
#include "model/ReplayFile.h"
#include "model/ReplayFileError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Quillmoor::Ripened::ReplayFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto replay = ReplayFile::read(text);
    if (!(ReplayFile::read(ReplayFile::write(replay)) == replay)) std::abort();
  } catch (const Quillmoor::Ripened::ReplayFileError& error) {
    if (error.line == 0 || error.reason.empty()) std::abort();
  }
  return 0;
}
