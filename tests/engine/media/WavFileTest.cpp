#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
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

// Files made by sox: `sox SOURCE -e ima-adpcm NAME.wav` and its own decoding of that,
// `sox NAME.wav -e signed-integer -b 16 NAME.sox-decoded.wav` (whole blocks, padding included).
std::vector<std::uint8_t> fixture(const std::string& name) {
  const char* source = std::getenv("RIPEN_TEST_SOURCE_DIR");
  const std::filesystem::path folder = source ? std::filesystem::path(source) / "tests/engine/media/fixtures"
                                              : std::filesystem::path(__FILE__).parent_path() / "fixtures";
  std::ifstream in(folder / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at, std::vector<std::uint8_t> with) {
  for (std::size_t i = 0; i < with.size(); ++i) bytes.at(at + i) = with[i];
  return bytes;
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

// The last block is cut to the frames the fact chunk counts; every sample is sox's own.
TEST(WavFileTest, DecodesImaAdpcmAsSoxDoes) {
  const struct {
    const char* name;
    int channels;
    int frames;
  } cases[] = {{"ima-adpcm-mono", 1, 1300}, {"ima-adpcm-stereo", 2, 700}};
  for (const auto& test : cases) {
    std::string error;
    const auto clip = WavFile::decode(test.name, fixture(std::string(test.name) + ".wav"), error);
    ASSERT_TRUE(clip) << test.name << ": " << error;
    const auto sox = WavFile::decode("sox", fixture(std::string(test.name) + ".sox-decoded.wav"), error);
    ASSERT_TRUE(sox) << test.name << ": " << error;
    EXPECT_EQ(clip->frequency(), 22050) << test.name;
    EXPECT_EQ(clip->channels(), test.channels) << test.name;
    ASSERT_EQ(clip->samples(), test.frames) << test.name;
    ASSERT_GT(sox->samples(), test.frames) << test.name;
    const std::vector<float> decoded = clip->data();
    std::vector<float> expected = sox->data();
    expected.resize(decoded.size());
    EXPECT_EQ(decoded, expected) << test.name;
  }
}

TEST(WavFileTest, RefusesWhatItCannotPlayWithAReason) {
  auto valid = wavBytes(44100, 1, {1, 2, 3});
  auto patch = [&](std::size_t at, std::vector<std::uint8_t> bytes) { return patched(valid, at, std::move(bytes)); };
  // The sox file: "fmt " at 12 (tag 20, channels 22, block size 32, bits 34, frames a block 38),
  // "fact" at 40, "data" at 52, the first block's header at 60 (its step index at 62).
  const auto adpcm = fixture("ima-adpcm-mono.wav");
  auto patchAdpcm = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    return patched(adpcm, at, std::move(bytes));
  };
  // 17 MiB of silent blocks: 68 MiB of samples.
  auto hugeAdpcm = std::vector<std::uint8_t>(adpcm.begin(), adpcm.begin() + 52);
  const std::uint32_t hugeBytes = 17u << 20;
  for (const char* part : {"data"}) hugeAdpcm.insert(hugeAdpcm.end(), part, part + 4);
  for (int shift = 0; shift < 32; shift += 8) hugeAdpcm.push_back(static_cast<std::uint8_t>(hugeBytes >> shift));
  hugeAdpcm.resize(hugeAdpcm.size() + hugeBytes);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"another RIFF type", patch(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE file"},
      {"8-bit samples", patch(34, {8, 0}), "only 16-bit PCM and IMA ADPCM are played (format 1, 8 bits)"},
      {"float samples", patch(20, {3, 0}), "only 16-bit PCM and IMA ADPCM are played (format 3, 16 bits)"},
      {"no channels", patch(22, {0, 0}), "0 channels with 2-byte frames cannot play"},
      {"rate zero", patch(24, {0, 0, 0, 0}), "the sample rate 0 cannot play"},
      {"data chunk past the end", patch(40, {0xFF, 0xFF, 0xFF, 0x7F}), "a chunk runs past the end of the file"},
      {"no data chunk", {valid.begin(), valid.begin() + 36}, "there is no data chunk"},
      {"no format chunk", patch(12, {'j', 'u', 'n', 'k'}), "there is no format chunk"},
      {"3-bit ADPCM", patchAdpcm(34, {3, 0}), "only 4-bit IMA ADPCM is played (3 bits)"},
      {"ADPCM block of a header only", patchAdpcm(32, {4, 0}), "1 channels with 4-byte ADPCM blocks cannot play"},
      {"ADPCM block of a broken word", patchAdpcm(32, {6, 1}), "1 channels with 262-byte ADPCM blocks cannot play"},
      {"ADPCM frames a block miscounted", patchAdpcm(38, {0xF8, 1}),
       "a 256-byte ADPCM block holds 505 frames, not 504"},
      {"ADPCM rate zero", patchAdpcm(24, {0, 0, 0, 0}), "the sample rate 0 cannot play"},
      {"ADPCM step past the table", patchAdpcm(62, {89}), "an ADPCM block starts at step 89 (at most 88)"},
      {"ADPCM over 64 MiB once decoded", hugeAdpcm, "the ADPCM data decodes to more than 64 MiB"},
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
