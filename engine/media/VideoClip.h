#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A clip of frames of one size at a frame rate: stored RGBA pictures, or a generator that
// draws frame i on demand. Pixels are RGBA, 8 bits per channel, rows top to bottom.
// Immutable once made; share it as std::shared_ptr<const VideoClip>.
class VideoClip {
 public:
  // Writes frame `index` (0 <= index < frameCount) as width * height * 4 bytes.
  using Generator = std::function<void(int index, std::uint8_t* rgba)>;

  // Bad input never fails: a size or rate below 1 gives a clip without frames, a stored frame
  // of the wrong size is shown as transparent black; both are logged.
  static std::shared_ptr<const VideoClip> fromFrames(std::string name, int width, int height, float frameRate,
                                                     std::vector<std::vector<std::uint8_t>> frames);
  static std::shared_ptr<const VideoClip> fromGenerator(std::string name, int width, int height, float frameRate,
                                                        int frameCount, Generator generator);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  float frameRate() const { return frameRate_; }
  int frameCount() const { return frameCount_; }
  float length() const;  // seconds
  std::size_t frameBytes() const;

  // Writes frame `index` into rgba (frameBytes() bytes); out of range gives transparent black.
  void renderFrame(int index, std::uint8_t* rgba) const;

  VideoClip(std::string name, int width, int height, float frameRate, int frameCount,
            std::vector<std::vector<std::uint8_t>> frames, Generator generator);

 private:
  std::string name_;
  int width_;
  int height_;
  float frameRate_;
  int frameCount_;
  std::vector<std::vector<std::uint8_t>> frames_;
  Generator generator_;
};

}  // namespace engine
