#include "app/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <cstring>

namespace ripen::app {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int sampleRate, Pull pull, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> self(new SdlAudioOutput());
  self->pull_ = std::move(pull);
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::callback;
  wanted.userdata = self.get();
  self->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (self->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(self->device_, 0);
  return self;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  output->pull_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace ripen::app
