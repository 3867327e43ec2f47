/*
 * Checks that WAV bytes are decoded into clips, that unplayable data is refused with a precise
 * reason, and that loading a bad file from disk still yields a clip. decode() reports failure
 * through a null result and an error text, while load() logs a warning and returns an empty clip,
 * so its callers always have something to play.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/media/WavFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WavBytes.h"

namespace {

using engine::Debug;
using engine::WavFile;

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a test loads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(WavFileTest, DecodesPcmSkippingOtherChunks) {
  std::string error;
  // An odd-sized chunk before the data: its padding byte must be skipped too.
  const auto clip = WavFile::decode("pop", wavBytes(22050, 2, {16384, -32768, 0, 32767}, "INFOabc"), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "pop");
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 2);
  // Four values in two channels make two frames.
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_FLOAT_EQ(clip->sample(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(clip->sample(0, 1), -1.0f);
  EXPECT_FLOAT_EQ(clip->sample(1, 1), 32767.0f / 32768);
}

TEST(WavFileTest, RefusesWhatItCannotPlayWithAReason) {
  auto valid = wavBytes(44100, 1, {1, 2, 3});
  // Returns a copy of the valid file with some bytes replaced, so each case differs from a
  // playable file in one place. at() throws if a patch would run past the end.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    auto copy = valid;
    for (std::size_t i = 0; i < bytes.size(); ++i) copy.at(at + i) = bytes[i];
    return copy;
  };
  // The offsets follow the usual 44-byte header: form type at 8, format chunk at 12, format code
  // at 20, channels at 22, rate at 24, sample bits at 34, data size at 40. Numbers are
  // little-endian, so {8, 0} is 8. Keeping 36 bytes cuts the file just before its data chunk.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"another RIFF type", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE file"},
      {"8-bit samples", patched(34, {8, 0}), "only 16-bit PCM is played (format 1, 8 bits)"},
      {"float samples", patched(20, {3, 0}), "only 16-bit PCM is played (format 3, 16 bits)"},
      {"no channels", patched(22, {0, 0}), "0 channels with 2-byte frames cannot play"},
      {"rate zero", patched(24, {0, 0, 0, 0}), "the sample rate 0 cannot play"},
      {"data chunk past the end", patched(40, {0xFF, 0xFF, 0xFF, 0x7F}), "a chunk runs past the end of the file"},
      {"no data chunk", {valid.begin(), valid.begin() + 36}, "there is no data chunk"},
      {"no format chunk", patched(12, {'j', 'u', 'n', 'k'}), "there is no format chunk"},
  };
  for (const auto& test : cases) {
    std::string error;
    EXPECT_EQ(WavFile::decode("x", test.bytes, error), nullptr) << test.name;
    EXPECT_EQ(error, test.reason) << test.name;
  }
}

TEST(WavFileTest, MissingOrDamagedFileWarnsOnceAndPlaysSilence) {
  TempFolder folder;
  writeFile(folder / "good.wav", wavBytes(8000, 1, {100, 200}));
  writeFile(folder / "broken.wav", {'R', 'I', 'F', 'F', 1, 2});
  EXPECT_EQ(WavFile::load(folder / "good.wav")->samples(), 2);
  for (const char* file : {"missing.wav", "broken.wav"}) {
    // A fresh capture for each file, so the count below covers that file's load alone.
    Debug::Capture capture;
    const auto clip = WavFile::load(folder / file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 0) << file;
    EXPECT_EQ(clip->name(), std::filesystem::path(file).stem().string());
    ASSERT_EQ(capture.lines().size(), 1u) << file;
    EXPECT_TRUE(capture.contains("it stays silent")) << file;
  }
}

}  // namespace
