#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DevLog.h"
#include "platform/audio/AudioClips.h"

namespace sky {
namespace {

void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Tag(std::vector<unsigned char>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
}

// A WAV file: RIFF header, optional odd-sized extra chunk, fmt, data.
std::vector<unsigned char> Wav(int format, int channels, int rate, int bits, const std::vector<unsigned char>& data,
                               bool extraChunk = false) {
  std::vector<unsigned char> b;
  Tag(b, "RIFF");
  Put32(b, 0);  // filled below
  Tag(b, "WAVE");
  if (extraChunk) {
    Tag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and a pad byte
  }
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, static_cast<unsigned>(format));
  Put16(b, static_cast<unsigned>(channels));
  Put32(b, static_cast<std::uint32_t>(rate));
  Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(b, static_cast<unsigned>(channels * bits / 8));
  Put16(b, static_cast<unsigned>(bits));
  Tag(b, "data");
  Put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

// Each test leaves the clip library empty, whatever it loaded or synthesized.
class AudioWav : public ::testing::Test {
 protected:
  ~AudioWav() override { AudioClips::Clear(); }
};
class AudioSynthesized : public AudioWav {};

TEST_F(AudioWav, DecodesTheSampleFormatsItReads) {
  float half = 0.5f;
  unsigned char f[4];
  std::memcpy(f, &half, 4);
  struct Case {
    std::string label;
    std::vector<unsigned char> file;
    int channels, rate;
    std::vector<float> samples;
  };
  const std::vector<Case> cases = {
      {"16-bit stereo", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, 22050, {0.5f, -0.5f}},
      {"8-bit mono", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, 8000, {0.f, 127.f / 128, -1.f}},
      {"24-bit mono", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), 1, 48000, {0.5f, -1.f}},
      {"32-bit float", Wav(3, 1, 44100, 32, {f[0], f[1], f[2], f[3]}), 1, 44100, {0.5f}},
      {"padded extra chunk before fmt", Wav(1, 1, 8000, 16, {0x00, 0x40}, true), 1, 8000, {0.5f}},
      {"odd trailing byte ignored", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x11}), 1, 8000, {0.5f}},
  };
  for (const Case& k : cases) {
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClips::DecodeWav(k.file, clip, error)) << k.label << ": " << error;
    EXPECT_EQ(clip.channels, k.channels) << k.label;
    EXPECT_EQ(clip.frequency, k.rate) << k.label;
    ASSERT_EQ(clip.samples.size(), k.samples.size()) << k.label;
    for (std::size_t i = 0; i < k.samples.size(); ++i) EXPECT_NEAR(clip.samples[i], k.samples[i], 1e-6f) << k.label;
  }
}

TEST_F(AudioWav, RefusesWhatItCannotRead) {
  std::vector<unsigned char> noData = Wav(1, 1, 8000, 16, {});
  noData.resize(noData.size() - 8);  // drop the data chunk header
  std::vector<unsigned char> riffOnly = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  struct Case {
    std::string label;
    std::vector<unsigned char> file;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not RIFF", std::vector<unsigned char>(64, 'x')},
      {"no chunks", riffOnly},
      {"no data chunk", noData},
      {"three channels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0})},
      {"compressed", Wav(2, 1, 8000, 4, {0, 0})},
      {"rate zero", Wav(1, 1, 0, 16, {0, 0})},
  };
  for (const Case& k : cases) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClips::DecodeWav(k.file, clip, error)) << k.label;
    EXPECT_FALSE(error.empty()) << k.label;
  }
}

TEST_F(AudioWav, LoadingNamesTheClipAfterItsFileAndLogsFailures) {
  const std::string path = ::testing::TempDir() + "/skyloom_beep.wav";
  auto bytes = Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0x40});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Ref<AudioClip> clip = AudioClips::LoadWav(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "skyloom_beep");
  EXPECT_EQ(AudioClips::Get("skyloom_beep"), clip);
  DevLog::Clear();
  EXPECT_FALSE(AudioClips::LoadWav(::testing::TempDir() + "/no_such.wav"));
  EXPECT_TRUE(DevLog::Contains("Audio file not found"));
  std::ofstream(path, std::ios::binary) << "garbage";
  EXPECT_FALSE(AudioClips::LoadWav(path, "broken"));
  EXPECT_TRUE(DevLog::Contains("Audio file unreadable"));
}

TEST_F(AudioSynthesized, EveryClipIsThereAudibleAndWithinRange) {
  for (const std::string& name : AudioClips::SynthesizedNames()) {
    Ref<AudioClip> clip = AudioClips::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 0.05f) << name;
    float peak = 0.f;
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LE(peak, 1.f) << name;
  }
  EXPECT_GT(AudioClips::Get(AudioClips::ExplosionLarge)->Length(), AudioClips::Get(AudioClips::Explosion)->Length());
  DevLog::Clear();
  EXPECT_FALSE(AudioClips::Get("No Such Sound"));
  EXPECT_TRUE(DevLog::Contains("No audio clip named No Such Sound"));
}

TEST_F(AudioSynthesized, TheOrbitHumLoopsWithoutASeam) {
  Ref<AudioClip> hum = AudioClips::Get(AudioClips::OrbitHum);
  ASSERT_TRUE(hum);
  const auto& s = hum->samples;
  float maxStep = 0.f;
  for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
  // Going from the last sample back to the first is no bigger a step than any inside the clip.
  EXPECT_LE(std::abs(s.front() - s.back()), maxStep * 1.01f);
}

}  // namespace
}  // namespace sky
