#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/media/VideoClip.h"

namespace engine {

// Plays a VideoClip on its object. The frame being shown is kept in the player's own pixels
// (readable for drawing), and the onFrameChanged listeners get the player each time it
// changes (for example to copy it into a raw picture of the interface). Time advances with
// the frame's time in the animation step.
//
// Only an active and enabled player plays: hiding its object (or disabling it) stops it, and
// with playOnAwake it starts from the beginning each time it becomes active and enabled, so
// showing and hiding the object switches between videos.
class VideoPlayer final : public Component {
 public:
  void setClip(std::shared_ptr<const VideoClip> clip);  // stops the playback
  const std::shared_ptr<const VideoClip>& clip() const { return clip_; }
  bool isLooping() const { return loop_; }
  void setLooping(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  // Called each time the frame shown changes.
  ListenerList<const VideoPlayer&>& onFrameChanged() { return onFrameChanged_; }
  // Called each time the clip reaches its end: once for a clip that does not loop (which then
  // stops on its last frame), at every wrap of a looping one.
  ListenerList<VideoPlayer&>& onCompleted() { return onCompleted_; }

  // Starts from the first frame, which is shown at once. Logged and ignored while the player
  // is not active and enabled or has no clip.
  void Play();
  void Stop();  // keeps the frame shown
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  int frame() const { return frame_; }  // -1 before the first frame was shown

  // The frame shown (RGBA, rows top to bottom); empty before the first one.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  int width() const { return clip_ ? clip_->width() : 0; }
  int height() const { return clip_ ? clip_->height() : 0; }

  // Advances the time by dt seconds; the animation system calls it.
  void step(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnTeardown() override;

 private:
  void show(int frame);

  std::shared_ptr<const VideoClip> clip_;
  bool loop_ = false;
  bool playOnAwake_ = false;
  ListenerList<const VideoPlayer&> onFrameChanged_;
  ListenerList<VideoPlayer&> onCompleted_;
  bool playing_ = false;
  float time_ = 0;
  int frame_ = -1;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
