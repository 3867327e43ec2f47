#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioMixer.h"

namespace engine {

class AudioSource;
class World;

// The world's audio: its mixers, its sources and the voices the output device hears. Lives
// in World::runState; AudioSystem::of(world) reaches it.
//
// Main thread: step() advances mixer transitions, then source positions, then hands the
// voices their current gains. Sources start and stop voices as they play and stop.
//
// Audio thread: mix() renders the playing voices into an interleaved buffer for the device's
// rate and channel count. It holds the voice lock only to copy the voices and to write their
// positions back; the mixing itself runs outside it. The front end must close its device
// (so that no mix() is running or can start) before the world goes away.
class AudioSystem {
 public:
  static AudioSystem& of(World& world);

  AudioSystem() = default;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  std::shared_ptr<AudioMixer> createMixer(std::string name);
  const std::vector<std::shared_ptr<AudioMixer>>& mixers() const { return mixers_; }

  void add(AudioSource& source);
  void remove(const AudioSource& source);
  void step(float dt);
  // 0 while a mixer transition runs, else the time until the first playing sound that does
  // not loop ends (its source stops then), else Time::kNever.
  double secondsUntilDue() const;

  // Voices (main thread). Ids start at 1.
  std::uint64_t startVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
  void stopVoice(std::uint64_t id);
  int voiceCount() const;

  // Any thread. Overwrites `frames` frames of `channels` interleaved samples, resampling each
  // voice linearly from its clip's rate to `deviceRate`; a mono clip feeds every channel, a
  // clip with more channels than the device is folded. The sum is clipped to [-1, 1].
  void mix(float* out, int frames, int deviceRate, int channels);
  void mix(std::int16_t* out, int frames, int deviceRate, int channels);

 private:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0;  // in clip frames
    float gain = 1;
    bool loop = false;
    bool finished = false;
  };

  static void render(Voice& voice, float* out, int frames, int deviceRate, int channels);
  void mixLocked(float* out, int frames, int deviceRate, int channels);
  void syncVoices();

  std::vector<std::shared_ptr<AudioMixer>> mixers_;
  std::vector<AudioSource*> sources_;

  mutable std::mutex voicesMutex_;
  std::vector<Voice> voices_;
  std::uint64_t nextVoice_ = 1;

  std::mutex renderMutex_;  // one mix() at a time; guards the buffers below
  std::vector<Voice> renderVoices_;
  std::vector<float> renderScratch_;
};

}  // namespace engine
