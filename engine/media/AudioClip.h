#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as PCM: interleaved samples in [-1, 1] at a sample rate, with one or more channels,
// kept as they were made: floats, or 16-bit integers (s / 32768) as read from a file. Immutable once made, so the audio thread may read it while the main thread plays
// it; share it as std::shared_ptr<const AudioClip>. content/ synthesizes the game's sounds.
class AudioClip {
 public:
  // Bad input never fails: a rate or channel count below 1 gives an empty clip, and samples
  // that do not fill a last whole frame are dropped; both are logged.
  static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate, int channels,
                                                    std::vector<float> samples);
  static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate, int channels,
                                                    std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  int channels() const { return channels_; }
  int samples() const { return frames_; }  // frames per channel
  float length() const;                    // seconds
  // Sample of one channel of one frame; 0 outside the clip.
  float sample(int frame, int channel) const;
  // Every sample as a float, interleaved (a copy).
  std::vector<float> data() const;

  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

 private:
  template <class Sample>
  void keepWholeFrames(std::vector<Sample>& samples);

  std::string name_;
  int sampleRate_;
  int channels_;
  int frames_ = 0;
  std::vector<float> floats_;
  std::vector<std::int16_t> int16s_;
};

}  // namespace engine
