#pragma once

#include <future>
#include <memory>
#include <string>

#include "app/sdl/SdlAudioOutput.h"

namespace ripen::app {

// The default audio device, opened on a thread of its own from the moment the object is made:
// without a sound device SDL waits about 100 ms for its device thread, and no frame waits for
// that. Until the device is open the game plays silent. Going away, it waits for the opening
// thread, then closes the device.
class AudioOpening {
 public:
  AudioOpening(int sampleRate, SdlAudioOutput::Pull pull);

  // The output once it is open; null while it opens and when there is none (logged once:
  // "playing without sound: ...").
  SdlAudioOutput* output();

 private:
  struct Opened {
    std::unique_ptr<SdlAudioOutput> output;
    std::string error;
  };
  std::future<Opened> opening_;
  std::unique_ptr<SdlAudioOutput> output_;
};

}  // namespace ripen::app
