#include "app/web/WorkletAudioOutput.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cmath>
#include <cstdint>

namespace ripen::app {

namespace {

// 85 ms at 48 kHz: refilled when half of it is left, the thread is woken about 23 times a
// second while the page plays, and has 43 ms to answer.
constexpr std::uint32_t kRingFrames = 4096;

// The page (shell.js, `sound`) plays the ring through its worklet; false when it cannot.
EM_JS(int, openSoundOnPage, (std::uintptr_t header, std::uintptr_t samples, std::uint32_t frames, int rate), {
  return Module.page.sound.open(wasmMemory.buffer, header, samples, frames, rate) ? 1 : 0;
});
EM_JS(void, pauseSoundOnPage, (int paused), { Module.page.sound.pause(paused !== 0); });
EM_JS(void, closeSoundOnPage, (), { Module.page.sound.close(); });

}  // namespace

WorkletAudioOutput::WorkletAudioOutput(Pull pull) : ring_(kRingFrames), pull_(std::move(pull)) {}

std::unique_ptr<WorkletAudioOutput> WorkletAudioOutput::open(int sampleRate, Pull pull, std::string& error) {
  std::unique_ptr<WorkletAudioOutput> self(new WorkletAudioOutput(std::move(pull)));
  if (!openSoundOnPage(reinterpret_cast<std::uintptr_t>(self->ring_.header()),
                       reinterpret_cast<std::uintptr_t>(self->ring_.samples()), self->ring_.capacity(), sampleRate)) {
    error = "this browser has no AudioWorklet for the page";
    return nullptr;
  }
  self->filler_ = std::thread([output = self.get()] { output->fillUntilStopped(); });
  return self;
}

WorkletAudioOutput::~WorkletAudioOutput() {
  closeSoundOnPage();
  if (!filler_.joinable()) return;
  stopping_ = true;
  // The page has closed its context, so nothing reads the ring any more: moving the read index
  // on makes a wait that has not begun yet return at once, and the wake ends one that has.
  std::atomic<std::uint32_t>& read = ring_.word(engine::AudioRing::kRead);
  read.fetch_add(1);
  emscripten_futex_wake(&read, 1);
  filler_.join();
}

void WorkletAudioOutput::setPaused(bool paused) { pauseSoundOnPage(paused ? 1 : 0); }

void WorkletAudioOutput::fillUntilStopped() {
  std::atomic<std::uint32_t>& read = ring_.word(engine::AudioRing::kRead);
  while (!stopping_) {
    const std::uint32_t seen = read.load();
    if (ring_.freeFrames() >= ring_.capacity() / 2) {
      ring_.write(pull_);
      continue;
    }
    // Returns at once when the worklet has read since `seen`, so no wake is lost.
    emscripten_futex_wait(&read, seen, INFINITY);
  }
}

}  // namespace ripen::app
