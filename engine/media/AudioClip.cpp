/*
 * Holds immutable interleaved audio as either floats or 16-bit integers, converting to float only
 * when read. Each constructor fills one of the two vectors and leaves the other empty, which is
 * how the readers tell the formats apart. Both pass through keepWholeFrames, which sets the frame
 * count and makes the sample rate and channel count at least 1.
 */
#include "engine/media/AudioClip.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

namespace {

// Maps -32768 to exactly -1 and 32767 to just under 1.
float toFloat(std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), floats_(std::move(samples)) {
  keepWholeFrames(floats_);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), int16s_(std::move(samples)) {
  keepWholeFrames(int16s_);
}

template <class Sample>
void AudioClip::keepWholeFrames(std::vector<Sample>& samples) {
  if (sampleRate_ < 1 || channels_ < 1) {
    Debug::LogError("AudioClip '" + name_ + "': sample rate " + std::to_string(sampleRate_) + " and " +
                    std::to_string(channels_) + " channels cannot play; the clip is silent");
    // Raising both to 1 keeps the divisions here and in length() from dividing by zero; the
    // samples are dropped since their layout is unknown.
    sampleRate_ = std::max(sampleRate_, 1);
    channels_ = std::max(channels_, 1);
    samples.clear();
  }
  // Integer division rounds down to full frames: 7 samples in 2 channels give 7 / 2 * 2 = 6, so
  // one is dropped and 3 frames remain.
  const std::size_t whole = samples.size() / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_);
  if (whole != samples.size()) {
    Debug::LogWarning("AudioClip '" + name_ + "': " + std::to_string(samples.size() - whole) +
                      " samples beyond the last whole frame are dropped");
    samples.resize(whole);
  }
  frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

float AudioClip::length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

float AudioClip::sample(int frame, int channel) const {
  // Reading outside the clip yields silence. This also covers an empty clip, so the indexing below
  // never touches an empty vector.
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0;
  // Channels of a frame lie side by side: in stereo, frame 2 channel 1 is at 2 * 2 + 1 = 5.
  const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
  return int16s_.empty() ? floats_[at] : toFloat(int16s_[at]);
}

std::vector<float> AudioClip::data() const {
  // An empty 16-bit clip also takes this path and correctly returns an empty vector, since floats_
  // is empty too.
  if (int16s_.empty()) return floats_;
  std::vector<float> converted(int16s_.size());
  std::transform(int16s_.begin(), int16s_.end(), converted.begin(), toFloat);
  return converted;
}

}  // namespace engine
