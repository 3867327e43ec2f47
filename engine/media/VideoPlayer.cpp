/*
 * Turns elapsed time into a frame index and renders that frame into a buffer the player owns, then
 * tells the listeners. Play resets the time and shows frame 0; step renders again when the index
 * changes or a loop wraps. The animation registry knows the player from Awake until teardown.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>

#include "engine/animation/AnimationRegistry.h"
#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace engine {

void VideoPlayer::Awake() { AnimationRegistry::of(gameObject().world()).add(*this); }

void VideoPlayer::OnTeardown() { AnimationRegistry::of(gameObject().world()).remove(*this); }

void VideoPlayer::OnEnable() {
  if (playOnAwake_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::setClip(std::shared_ptr<const VideoClip> clip) {
  Stop();
  clip_ = std::move(clip);
  frame_ = -1;
  // width() and height() now describe the new clip, so the old picture must go too.
  pixels_.clear();
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("VideoPlayer on '" + gameObject().name() + "': cannot play while disabled or hidden");
    return;
  }
  if (!clip_) {
    Debug::LogWarning("VideoPlayer on '" + gameObject().name() + "': no clip to play");
    return;
  }
  playing_ = true;
  time_ = 0;
  if (clip_->frameCount() > 0) show(0);
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::step(float dt) {
  if (!playing_) return;
  time_ += dt;
  const int count = clip_->frameCount();
  // At 25 fps, 0.5 s gives 12.5 and so frame 12; a long step skips frames instead of catching up.
  const int index = static_cast<int>(std::floor(time_ * clip_->frameRate()));
  if (index < count) {
    if (index != frame_) show(index);
    return;
  }
  if (loop_ && count > 0) {
    time_ = std::fmod(time_, clip_->length());
    // The cap guards against rounding that would give an index equal to count.
    show(std::min(static_cast<int>(std::floor(time_ * clip_->frameRate())), count - 1));
  } else {
    playing_ = false;
    // A long step can jump past the last frame, which is still shown before the player rests.
    if (count > 0 && frame_ != count - 1) show(count - 1);
  }
  // Comes last, so a listener that restarts the player or changes its clip is not overwritten by
  // this step.
  onCompleted_.invoke("VideoPlayer '" + gameObject().name() + "': onCompleted", *this);
}

void VideoPlayer::show(int frame) {
  pixels_.resize(clip_->frameBytes());
  clip_->renderFrame(frame, pixels_.data());
  // Set before the listeners run, so they read a frame number that matches the pixels.
  frame_ = frame;
  onFrameChanged_.invoke("VideoPlayer '" + gameObject().name() + "': onFrameChanged", *this);
}

}  // namespace engine
