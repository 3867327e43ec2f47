#include "engine/media/AudioClip.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(0), data_(std::move(samples)) {
  if (sampleRate_ < 1 || channels_ < 1) {
    Debug::LogError("AudioClip '" + name_ + "': sample rate " + std::to_string(sampleRate) + " and " +
                    std::to_string(channels) + " channels cannot play; the clip is silent");
    sampleRate_ = std::max(sampleRate_, 1);
    channels_ = std::max(channels_, 1);
    data_.clear();
  }
  const std::size_t whole = data_.size() / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_);
  if (whole != data_.size()) {
    Debug::LogWarning("AudioClip '" + name_ + "': " + std::to_string(data_.size() - whole) +
                      " samples beyond the last whole frame are dropped");
    data_.resize(whole);
  }
  frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                                                      const std::vector<std::int16_t>& samples) {
  std::vector<float> converted;
  converted.reserve(samples.size());
  for (std::int16_t s : samples) converted.push_back(static_cast<float>(s) / 32768.0f);
  return fromFloat(std::move(name), sampleRate, channels, std::move(converted));
}

float AudioClip::length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

float AudioClip::sample(int frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0;
  return data_[static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

}  // namespace engine
