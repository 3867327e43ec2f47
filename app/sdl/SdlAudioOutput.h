#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ripen::app {

// Plays what a mixer produces through the default audio device: SDL's audio thread calls
// `pull` for interleaved stereo float samples at `sampleRate`. The pull function must be safe
// to call from that thread.
class SdlAudioOutput {
 public:
  using Pull = std::function<void(float* interleavedStereo, int frames)>;

  // Null, with the reason in `error`, when there is no audio device.
  static std::unique_ptr<SdlAudioOutput> open(int sampleRate, Pull pull, std::string& error);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void setPaused(bool paused);

 private:
  SdlAudioOutput() = default;
  static void callback(void* self, unsigned char* stream, int bytes);

  std::uint32_t device_ = 0;
  Pull pull_;
};

}  // namespace ripen::app
