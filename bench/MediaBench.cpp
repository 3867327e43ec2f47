// Drawing one frame of each intro clip (what a video player does each time its frame changes)
// and reading the largest sound file.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/StudioMarkClip.h"
#include "content/TitleClip.h"
#include "engine/log/Debug.h"
#include "engine/media/WavFile.h"
#include "platform/AssetFolder.h"

namespace {

template <class Clip>
void drawFrames(benchmark::State& state) {
  const auto clip = Clip::make();
  std::vector<std::uint8_t> rgba(clip->frameBytes());
  int frame = 0;
  for (auto _ : state) {
    clip->renderFrame(frame, rgba.data());
    benchmark::DoNotOptimize(rgba.data());
    frame = (frame + 1) % clip->frameCount();
  }
}

void BM_StudioMarkFrame(benchmark::State& state) { drawFrames<ripen::content::StudioMarkClip>(state); }
void BM_TitleFrame(benchmark::State& state) { drawFrames<ripen::content::TitleClip>(state); }

void BM_LoadMusicFile(benchmark::State& state) {
  const auto path = platform::AssetFolder::sound("audioSource");
  for (auto _ : state) benchmark::DoNotOptimize(engine::WavFile::load(path));
}

}  // namespace

BENCHMARK(BM_StudioMarkFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMusicFile)->Unit(benchmark::kMillisecond);
