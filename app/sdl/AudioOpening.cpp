#include "app/sdl/AudioOpening.h"

#include <chrono>
#include <utility>

#include "engine/log/Debug.h"

namespace ripen::app {

AudioOpening::AudioOpening(int sampleRate, SdlAudioOutput::Pull pull)
    : opening_(std::async(std::launch::async, [sampleRate, pull = std::move(pull)]() mutable {
        Opened opened;
        opened.output = SdlAudioOutput::open(sampleRate, std::move(pull), opened.error);
        return opened;
      })) {}

SdlAudioOutput* AudioOpening::output() {
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Opened opened = opening_.get();
    output_ = std::move(opened.output);
    if (!output_) engine::Debug::LogWarning("playing without sound: " + opened.error);
  }
  return output_.get();
}

}  // namespace ripen::app
