#include "app/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace ripen::app {

namespace {

// ALSA writes a screen of its own lines to stderr when there is no sound card, before SDL
// reports the failure we log. For as long as it lives, this hands ALSA's messages to a handler
// that drops them; ALSA's own handler comes back afterwards. SDL loads ALSA at run time, so
// the library is reached the same way, and nothing happens where it is missing.
class QuietAlsa {
 public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&drop);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);
    if (library_) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
  using SetHandler = int (*)(Handler);

  static void drop(const char*, int, const char*, int, const char*, ...) {}

  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int sampleRate, Pull pull, std::string& error) {
  const QuietAlsa quiet;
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
