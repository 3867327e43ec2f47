#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/media/AudioRing.h"

namespace ripen::app {

// Plays what a mixer produces through the page's AudioWorklet (page/sound-worklet.js): a
// thread of its own calls `pull` for interleaved stereo float samples at `sampleRate` into a
// ring in the program's memory, and the worklet plays the ring on the browser's audio thread,
// so neither a busy page thread nor a long frame reaches the sound, and the page's thread
// does no sound work at all. The thread fills the ring whenever the worklet has played half
// of it, and sleeps otherwise (the worklet wakes it). The page makes its AudioContext at the
// player's first click, touch or key (the browser allows no sound before). The pull function
// must be safe to call from that thread.
class WorkletAudioOutput {
 public:
  using Pull = engine::AudioRing::Fill;

  // Null, with the reason in `error`, when the browser cannot play the ring.
  static std::unique_ptr<WorkletAudioOutput> open(int sampleRate, Pull pull, std::string& error);
  ~WorkletAudioOutput();
  WorkletAudioOutput(const WorkletAudioOutput&) = delete;
  WorkletAudioOutput& operator=(const WorkletAudioOutput&) = delete;

  // Suspends the page's AudioContext, or resumes it (once the player has allowed sound).
  void setPaused(bool paused);

 private:
  explicit WorkletAudioOutput(Pull pull);
  void fillUntilStopped();

  engine::AudioRing ring_;
  Pull pull_;
  std::atomic<bool> stopping_{false};
  std::thread filler_;
};

}  // namespace ripen::app
