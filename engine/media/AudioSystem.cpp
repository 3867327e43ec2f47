/*
 * Links sources, advanced on the main thread, with the voices mixed for the output device. A step
 * moves mixers, then sources, then copies the resulting gains and loop flags into the voices.
 * Mixing renders copies of the voices and writes their progress back by id, so voices can start
 * and stop meanwhile. Where both locks are held, renderMutex_ is taken before voicesMutex_; keep
 * that order to avoid deadlock.
 */
#include "engine/media/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/media/AudioSource.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem& AudioSystem::of(World& world) { return world.runState<AudioSystem>(); }

std::shared_ptr<AudioMixer> AudioSystem::createMixer(std::string name) {
  mixers_.push_back(std::make_shared<AudioMixer>(std::move(name)));
  return mixers_.back();
}

void AudioSystem::add(AudioSource& source) {
  // A second entry for the same source would advance its time twice per step.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

// Leaves a null in place, so that a removal during a step does not move the others.
void AudioSystem::remove(const AudioSource& source) {
  for (auto& slot : sources_) {
    if (slot == &source) slot = nullptr;
  }
}

void AudioSystem::step(float dt) {
  for (const auto& mixer : mixers_) mixer->step(dt);
  // Emptied slots are dropped here, before the loop, while no index is in use.
  std::erase(sources_, nullptr);
  // The count is fixed first, so a source added during the loop waits for the next step; indexing
  // also survives the vector growing.
  const std::size_t count = sources_.size();
  for (std::size_t i = 0; i < count; ++i) {
    AudioSource* source = sources_[i];
    if (source && source->isActiveAndEnabled()) source->step(dt);
  }
  syncVoices();
}

double AudioSystem::secondsUntilDue() const {
  for (const auto& mixer : mixers_) {
    if (mixer->inTransition()) return 0;
  }
  double first = Time::kNever;
  for (const AudioSource* source : sources_) {
    // A 3 s clip at 2.25 s is due in 0.75 s.
    if (source && source->isActiveAndEnabled() && source->isPlaying() && !source->loop() && source->clip()) {
      first = std::min(first, static_cast<double>(source->clip()->length() - source->time()));
    }
  }
  return std::max(0.0, first);
}

void AudioSystem::syncVoices() {
  std::lock_guard lock(voicesMutex_);
  if (voices_.empty()) return;
  for (const AudioSource* source : sources_) {
    if (!source || source->voice_ == 0) continue;
    for (Voice& voice : voices_) {
      // A source may still hold the id of a voice that mixing has finished and erased; then
      // nothing matches and nothing changes.
      if (voice.id != source->voice_) continue;
      voice.gain = source->effectiveVolume();
      voice.loop = source->loop_;
      break;
    }
  }
}

std::uint64_t AudioSystem::startVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  std::lock_guard lock(voicesMutex_);
  const std::uint64_t id = nextVoice_++;
  voices_.push_back({id, std::move(clip), 0, gain, loop, false});
  return id;
}

void AudioSystem::stopVoice(std::uint64_t id) {
  std::lock_guard lock(voicesMutex_);
  std::erase_if(voices_, [id](const Voice& voice) { return voice.id == id; });
}

int AudioSystem::voiceCount() const {
  std::lock_guard lock(voicesMutex_);
  return static_cast<int>(voices_.size());
}

// Adds one voice into out, which the caller has zeroed, and moves the voice's cursor on.
void AudioSystem::render(Voice& voice, float* out, int frames, int deviceRate, int channels) {
  const AudioClip& clip = *voice.clip;
  const int clipFrames = clip.samples();
  const int clipChannels = clip.channels();
  // Ends even a looping voice, as wrapping needs a length above 0.
  if (clipFrames == 0) {
    voice.finished = true;
    return;
  }
  // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances by 0.5, so every
  // second output frame lies midway between two clip frames.
  const double advance = static_cast<double>(clip.frequency()) / deviceRate;
  for (int f = 0; f < frames; ++f) {
    if (voice.cursor >= clipFrames) {
      if (!voice.loop) {
        voice.finished = true;
        return;
      }
      // Keeps the fraction past the end: in a 100-frame clip, 100.5 becomes 0.5, so the loop does
      // not drift.
      voice.cursor = std::fmod(voice.cursor, static_cast<double>(clipFrames));
    }
    const int first = static_cast<int>(voice.cursor);
    // The last frame blends into frame 0 when looping, which joins the seam, and otherwise into
    // itself.
    const int second = first + 1 < clipFrames ? first + 1 : (voice.loop ? 0 : first);
    const auto share = static_cast<float>(voice.cursor - first);
    auto at = [&](int channel) {
      const float a = clip.sample(first, channel);
      return a + (clip.sample(second, channel) - a) * share;
    };
    for (int c = 0; c < channels; ++c) {
      float value;
      if (clipChannels == channels || clipChannels == 1) {
        value = at(clipChannels == 1 ? 0 : c);
      } else if (channels == 1) {
        // Averaging instead of summing keeps the level in range: 1 and 0.5 give 0.75.
        value = 0;
        for (int k = 0; k < clipChannels; ++k) value += at(k);
        value /= static_cast<float>(clipChannels);
      } else {
        // A stereo clip on four outputs plays channels 0, 1, 0, 1.
        value = at(c % clipChannels);
      }
      out[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
          value * voice.gain;
    }
    voice.cursor += advance;
  }
}

void AudioSystem::mix(float* out, int frames, int deviceRate, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::lock_guard render(renderMutex_);
  mixLocked(out, frames, deviceRate, channels);
}

// The caller must hold renderMutex_, which guards renderVoices_. The buffer is zeroed before the
// rate is checked, so a bad rate yields silence.
void AudioSystem::mixLocked(float* out, int frames, int deviceRate, int channels) {
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::fill(out, out + count, 0.0f);
  if (deviceRate <= 0) return;
  {
    std::lock_guard lock(voicesMutex_);
    // The copies share ownership of their clips, so a voice stopped during rendering cannot free
    // samples in use.
    renderVoices_.assign(voices_.begin(), voices_.end());
  }
  for (Voice& voice : renderVoices_) {
    if (!voice.finished) render(voice, out, frames, deviceRate, channels);
  }
  {
    std::lock_guard lock(voicesMutex_);
    for (const Voice& rendered : renderVoices_) {
      for (Voice& voice : voices_) {
        if (voice.id != rendered.id) continue;
        // Only progress is written back; gain and loop may have been updated since the copy was
        // taken. A voice stopped meanwhile has no match and stays gone.
        voice.cursor = rendered.cursor;
        voice.finished = rendered.finished;
        break;
      }
    }
    std::erase_if(voices_, [](const Voice& voice) { return voice.finished; });
  }
  // Releases the clip references while keeping the capacity for the next call.
  renderVoices_.clear();
  for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::mix(std::int16_t* out, int frames, int deviceRate, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::lock_guard render(renderMutex_);
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  renderScratch_.resize(count);
  mixLocked(renderScratch_.data(), frames, deviceRate, channels);
  // Scaling by 32767 maps 1 to the largest 16-bit value; 32768 would overflow it.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::lround(renderScratch_[i] * 32767.0f));
}

}  // namespace engine
