/*
 * Checks a clip's input once, in the constructor that both factories use, and later writes single
 * frames into a caller's buffer. A clip that cannot play is reduced to zero size and zero frames,
 * while a stored frame of the wrong size is emptied but keeps its place. Rendering prefers the
 * generator over stored pictures.
 */
#include "engine/media/VideoClip.h"

#include <cmath>
#include <cstring>

#include "engine/log/Debug.h"

namespace engine {

VideoClip::VideoClip(std::string name, int width, int height, float frameRate, int frameCount,
                     std::vector<std::vector<std::uint8_t>> frames, Generator generator)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      frameRate_(frameRate),
      frameCount_(frameCount),
      frames_(std::move(frames)),
      generator_(std::move(generator)) {
  // The negated comparison also catches NaN, which a test for <= 0 would let through; infinity
  // needs its own check.
  if (width_ < 1 || height_ < 1 || !(frameRate_ > 0) || !std::isfinite(frameRate_) || frameCount_ < 0) {
    Debug::LogError("VideoClip '" + name_ + "': " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                    std::to_string(frameRate) + " fps cannot play; the clip has no frames");
    // With all of these at zero, length() is 0, each index is out of range and renderFrame writes
    // no bytes.
    width_ = height_ = frameCount_ = 0;
    frameRate_ = 0;
    frames_.clear();
    generator_ = nullptr;
    return;
  }
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i].size() == frameBytes()) continue;
    Debug::LogError("VideoClip '" + name_ + "': frame " + std::to_string(i) + " has " +
                    std::to_string(frames_[i].size()) + " bytes instead of " + std::to_string(frameBytes()) +
                    "; it shows as transparent");
    // A 2x2 frame needs 16 bytes. Clearing a bad one instead of erasing it keeps later frames at
    // their indices, and its size of 0 then fails the size check in renderFrame.
    frames_[i].clear();
  }
}

std::shared_ptr<const VideoClip> VideoClip::fromFrames(std::string name, int width, int height, float frameRate,
                                                       std::vector<std::vector<std::uint8_t>> frames) {
  const int count = static_cast<int>(frames.size());
  return std::make_shared<const VideoClip>(std::move(name), width, height, frameRate, count, std::move(frames),
                                           nullptr);
}

std::shared_ptr<const VideoClip> VideoClip::fromGenerator(std::string name, int width, int height, float frameRate,
                                                          int frameCount, Generator generator) {
  if (!generator) {
    Debug::LogError("VideoClip '" + name + "': no generator; the clip shows transparent frames");
  }
  return std::make_shared<const VideoClip>(std::move(name), width, height, frameRate, frameCount,
                                           std::vector<std::vector<std::uint8_t>>{}, std::move(generator));
}

// 48 frames at 24 fps last 2 s; a rejected clip has rate 0 and must not divide by it.
float VideoClip::length() const { return frameRate_ > 0 ? static_cast<float>(frameCount_) / frameRate_ : 0; }

std::size_t VideoClip::frameBytes() const {
  // Both factors are widened before multiplying, so a large picture does not overflow int.
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

void VideoClip::renderFrame(int index, std::uint8_t* rgba) const {
  const std::size_t bytes = frameBytes();
  // The range check comes first, so a generator is not called with an index outside the clip.
  if (index >= 0 && index < frameCount_) {
    if (generator_) {
      generator_(index, rgba);
      return;
    }
    const auto& stored = frames_[static_cast<std::size_t>(index)];
    if (stored.size() == bytes) {
      std::memcpy(rgba, stored.data(), bytes);
      return;
    }
  }
  std::memset(rgba, 0, bytes);
}

}  // namespace engine
