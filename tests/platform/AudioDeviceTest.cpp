#include "support/Env.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DevLog.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/sdl/SdlAudioBackend.h"

namespace sky {
namespace {

// SDL reads the driver name when its audio part starts; each test picks one and restores it.
class AudioDevice : public ::testing::Test {
 protected:
  void UseDriver(const char* name) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved = old ? old : "";
    hadDriver = old != nullptr;
    test::SetEnv("SDL_AUDIODRIVER", name);
  }
  ~AudioDevice() override {
    backend.Close();
    Audio::SetBackend(nullptr);
    Audio::Reset();
    AudioClips::Clear();
    if (hadDriver)
      test::SetEnv("SDL_AUDIODRIVER", saved.c_str());
    else
      test::UnsetEnv("SDL_AUDIODRIVER");
  }
  SdlAudioBackend backend;
  std::string saved;
  bool hadDriver = false;
};

TEST_F(AudioDevice, TheDummyDriverTakesQueuedSoundAndVoicesMoveOn) {
  UseDriver("dummy");
  ASSERT_TRUE(backend.Open(48000)) << "SDL's dummy audio driver should always open";
  Audio::SetBackend(&backend);
  EXPECT_EQ(Audio::Mixer().SampleRate(), backend.SampleRate());
  Ref<AudioClip> blip = AudioClips::Add(AudioClip("blip", 1, 48000, std::vector<float>(480, 0.5f)));  // 10 ms
  AudioMixer::VoiceParams p;
  int id = Audio::Mixer().Start(blip, p);
  backend.Update(Audio::Mixer(), 1.f / 60.f);
  // A frame plus the latency went to the device in one go, so the short clip is through.
  EXPECT_GT(backend.QueuedSeconds(), 0.f);
  EXPECT_LE(backend.QueuedSeconds(), 1.f / 60.f + backend.latencySeconds + 1e-3f);
  EXPECT_FALSE(Audio::Mixer().IsPlaying(id));
  // The queue never grows past its target however often it is topped up.
  for (int i = 0; i < 10; ++i) backend.Update(Audio::Mixer(), 1.f / 60.f);
  EXPECT_LE(backend.QueuedSeconds(), 1.f / 60.f + backend.latencySeconds + 1e-3f);
}

TEST_F(AudioDevice, WithoutADeviceItLogsOnceAndPlaysSilentlyOnTime) {
  UseDriver("no-such-driver");
  DevLog::Clear();
  EXPECT_FALSE(backend.Open());
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_EQ(DevLog::Lines().size(), 1u);
  Ref<AudioClip> half = AudioClips::Add(AudioClip("half", 1, 48000, std::vector<float>(24000, 0.5f)));
  int id = Audio::Mixer().Start(half, AudioMixer::VoiceParams{});
  backend.Update(Audio::Mixer(), 0.4f);
  EXPECT_TRUE(Audio::Mixer().IsPlaying(id));
  backend.Update(Audio::Mixer(), 0.2f);
  EXPECT_FALSE(Audio::Mixer().IsPlaying(id));
}

}  // namespace
}  // namespace sky
