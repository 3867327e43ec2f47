/*
 * Keeps two sides of one playback in step: a position advanced by frame time, which decides when
 * the source stops, and a voice in the audio system, which is what gets rendered. Play and Stop
 * change both together. The system holds a plain pointer to the source from Awake on, so teardown
 * has to remove it.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/media/AudioMixerGroup.h"
#include "engine/media/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Awake() { AudioSystem::of(gameObject().world()).add(*this); }

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnTeardown() {
  Stop();
  AudioSystem::of(gameObject().world()).remove(*this);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

float AudioSource::effectiveVolume() const { return volume_ * (group_ ? group_->effectiveVolume() : 1.0f); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on '" + gameObject().name() + "': Can not play a disabled audio source");
    return;
  }
  if (!clip_) {
    Debug::LogWarning("AudioSource on '" + gameObject().name() + "': no clip to play");
    return;
  }
  AudioSystem& audio = AudioSystem::of(gameObject().world());
  // Without this a restart would leave the old voice sounding beside the new one.
  if (voice_ != 0) audio.stopVoice(voice_);
  voice_ = audio.startVoice(clip_, effectiveVolume(), loop_);
  playing_ = true;
  time_ = 0;
}

void AudioSource::Stop() {
  if (voice_ != 0) AudioSystem::of(gameObject().world()).stopVoice(voice_);
  voice_ = 0;
  playing_ = false;
  time_ = 0;
}

void AudioSource::step(float dt) {
  if (!playing_) return;
  time_ += dt;
  const float length = clip_->length();
  if (time_ < length) return;
  // A 2 s clip at 2.3 s wraps to 0.3 s, keeping the overshoot. An empty clip stops even when
  // looping, since fmod by 0 gives NaN.
  if (loop_ && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

}  // namespace engine
