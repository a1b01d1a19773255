#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"

namespace sky {
namespace {

// Clips of a constant level make the mix easy to read: the output is the sum of the gains.
class AudioMixing : public ::testing::Test {
 protected:
  AudioMixing() : mixer(1000) {}
  ~AudioMixing() override { AudioClips::Clear(); }
  Ref<AudioClip> Level(float level, int frames, int rate = 1000) {
    return AudioClips::Add(AudioClip("level", 1, rate, std::vector<float>(static_cast<std::size_t>(frames), level)));
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, -99.f);
    mixer.Render(out.data(), frames);
    return out;
  }
  AudioMixer mixer;
};

TEST_F(AudioMixing, PauseSilencesEverythingAndResumesWhereItWas) {
  AudioMixer::VoiceParams flat;
  int a = mixer.Start(Level(0.5f, 300), flat);
  AudioMixer::VoiceParams loud;
  loud.loop = true;
  int b = mixer.Start(Level(0.25f, 50), loud);
  EXPECT_NEAR(Render(100).back(), 0.75f, 1e-5f);
  mixer.SetPaused(true);
  for (float s : Render(500)) EXPECT_EQ(s, 0.f);
  mixer.Advance(500);
  EXPECT_TRUE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  EXPECT_NEAR(mixer.TimeOf(a), 0.1f, 1e-4f);  // held at 100 of 300 frames
  mixer.SetPaused(false);
  EXPECT_NEAR(Render(150)[0], 0.75f, 1e-5f);
  std::vector<float> tail = Render(100);
  EXPECT_NEAR(tail[2 * 49], 0.75f, 1e-5f);  // frame 299 of the first clip
  EXPECT_NEAR(tail[2 * 50], 0.25f, 1e-5f);  // it has ended; the loop goes on
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
}

TEST_F(AudioMixing, OneShotsOverlapAndEndOnTheirOwn) {
  auto clip = Level(0.2f, 100);
  AudioMixer::VoiceParams p;
  int first = mixer.Start(clip, p);
  EXPECT_NEAR(Render(40)[0], 0.2f, 1e-5f);
  int second = mixer.Start(clip, p);
  std::vector<float> both = Render(60);
  EXPECT_NEAR(both[0], 0.4f, 1e-5f);
  EXPECT_NEAR(both[1], 0.4f, 1e-5f);  // right channel too
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_NEAR(Render(40)[0], 0.2f, 1e-5f);
  EXPECT_FALSE(mixer.IsPlaying(second));
  EXPECT_EQ(Render(10)[0], 0.f);
}

TEST_F(AudioMixing, LoopsRunOnAndStopOnRequest) {
  AudioMixer::VoiceParams p;
  p.loop = true;
  int id = mixer.Start(Level(0.3f, 64), p);
  mixer.Advance(1000);
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_NEAR(Render(10)[0], 0.3f, 1e-5f);
  EXPECT_NEAR(mixer.TimeOf(id), std::fmod(1010.f, 64.f) / 1000.f, 1e-4f);
  mixer.Stop(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(Render(10)[0], 0.f);
}

TEST_F(AudioMixing, PlacedVoicesFadeWithDistanceAndPanTowardsTheirSide) {
  struct Case {
    std::string label;
    float blend;
    Vec3 position;
    float minDistance, maxDistance;
    float gain;  // average of both sides' gain
  };
  const std::vector<Case> cases = {
      {"flat ignores distance", 0.f, {0, 0, 1000}, 1, 500, 1.f},
      {"inside the minimum distance", 1.f, {0, 0, 0.5f}, 1, 500, 1.f},
      {"ten times the minimum", 1.f, {0, 0, 10}, 1, 500, 0.1f},
      {"beyond the maximum it stops falling", 1.f, {0, 0, 2000}, 1, 500, 1.f / 500},
      {"half placed", 0.5f, {0, 0, 10}, 1, 500, 0.55f},
      {"larger minimum", 1.f, {0, 0, 200}, 100, 5000, 0.5f},
  };
  mixer.SetListener({0, 0, 0}, QuatIdentity());
  for (const Case& k : cases) {
    AudioMixer::VoiceParams p;
    p.spatialBlend = k.blend;
    p.position = k.position;
    p.minDistance = k.minDistance;
    p.maxDistance = k.maxDistance;
    float l, r;
    mixer.Gains(p, l, r);
    EXPECT_NEAR(l, k.gain, 1e-4f) << k.label;
    EXPECT_NEAR(r, k.gain, 1e-4f) << k.label;  // straight ahead: centred
  }
  // A voice to the listener's right is louder on the right; turning the listener swaps sides.
  AudioMixer::VoiceParams side;
  side.spatialBlend = 1.f;
  side.position = {5, 0, 0};
  float l, r;
  mixer.Gains(side, l, r);
  EXPECT_GT(r, 0.f);
  EXPECT_NEAR(l, 0.f, 1e-4f);
  mixer.SetListener({0, 0, 0}, Euler(0, 180, 0));
  mixer.Gains(side, l, r);
  EXPECT_NEAR(r, 0.f, 1e-4f);
  EXPECT_GT(l, 0.f);
}

TEST_F(AudioMixing, BadSettingsNeverMakeNoise) {
  AudioMixer::VoiceParams p;
  p.volume = std::nanf("");
  p.spatialBlend = 1.f;
  p.position = {std::nanf(""), 0, 0};
  float l, r;
  mixer.Gains(p, l, r);
  EXPECT_EQ(l, 0.f);
  EXPECT_EQ(r, 0.f);
  p.volume = 7.f;  // clamps to full
  p.position = {0, 0, 0};
  mixer.Gains(p, l, r);
  EXPECT_NEAR(l, 1.f, 1e-5f);
  EXPECT_EQ(mixer.Start(Ref<AudioClip>(), AudioMixer::VoiceParams{}), -1);
  EXPECT_EQ(mixer.Start(AudioClips::Add(AudioClip("empty", 1, 1000, {})), AudioMixer::VoiceParams{}), -1);
}

TEST_F(AudioMixing, AFullMixerReplacesTheVoiceNearestItsEndAndOldIdsGoStale) {
  AudioMixer::VoiceParams p;
  std::vector<int> ids;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
    ids.push_back(mixer.Start(Level(0.f, 500), p));
    mixer.Advance(1);  // the first started is nearest its end
  }
  int extra = mixer.Start(Level(0.f, 500), p);
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_FALSE(mixer.IsPlaying(ids[0]));
  EXPECT_TRUE(mixer.IsPlaying(ids[1]));
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
  mixer.Stop(ids[0]);  // stale: must not stop its successor
  EXPECT_TRUE(mixer.IsPlaying(extra));
}

TEST_F(AudioMixing, ClipsAtOtherRatesPlayAtTheirOwnSpeed) {
  AudioMixer::VoiceParams p;
  int id = mixer.Start(Level(0.1f, 500, 500), p);  // one second at 500 Hz
  mixer.Advance(999);
  EXPECT_TRUE(mixer.IsPlaying(id));
  mixer.Advance(2);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

}  // namespace
}  // namespace sky
