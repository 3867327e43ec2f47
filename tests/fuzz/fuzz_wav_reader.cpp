// Any byte stream: the WAV reader answers with a clip or a reason, never a crash, hang or huge
// allocation. A clip it accepts holds whole frames of samples in [-1, 1].
#include <cstdlib>
#include <span>
#include <string>

#include "engine/log/Debug.h"
#include "engine/media/WavFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::WavFile::decode("fuzz", std::span(data, size), error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->channels() < 1 || clip->frequency() < 1) std::abort();
  if (clip->data().size() != static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels())) {
    std::abort();
  }
  for (float sample : clip->data()) {
    if (!(sample >= -1.0f && sample <= 1.0f)) std::abort();
  }
  return 0;
}
