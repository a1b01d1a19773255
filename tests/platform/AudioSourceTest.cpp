#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class AudioSources : public test::SceneFixture {
 protected:
  AudioSources() {
    Audio::Reset();
    Audio::SetBackend(&backend);
    scene->AddSystem(&system);
    half = AudioClips::Add(AudioClip("half second", 1, 1000, std::vector<float>(500, 0.5f)));
  }
  ~AudioSources() override {
    scene.reset();
    Audio::Reset();
    Audio::SetBackend(nullptr);
    AudioClips::Clear();
  }
  AudioSource* Source(const std::string& name, Ref<AudioClip> clip, bool playOnAwake = false) {
    Object* o = scene->CreateObject(name);
    o->SetActive(false);  // fields are set before the source comes into being
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = playOnAwake;
    o->SetActive(true);
    return s;
  }
  NullAudioBackend backend;
  AudioSystem system;
  Ref<AudioClip> half;
};

TEST_F(AudioSources, PlayRunsForTheClipsLengthAndTheBackendHearsOfIt) {
  AudioSource* s = Source("speaker", half);
  EXPECT_FALSE(s->IsPlaying());
  s->volume = 0.5f;
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_EQ(backend.plays.size(), 1u);
  EXPECT_EQ(backend.plays[0].clip, "half second");
  EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.5f);
  EXPECT_FALSE(backend.plays[0].oneShot);
  Frames(20, 0.02f);  // 0.4 s of real time
  EXPECT_TRUE(s->IsPlaying());
  Frames(6, 0.02f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSources, PlayOnAwakeStartsTheClip) {
  AudioSource* s = Source("hum", half, true);
  EXPECT_TRUE(s->IsPlaying());
  AudioSource* quiet = Source("silent", Ref<AudioClip>(), true);
  EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(AudioSources, OneShotsPlayOverThePlayedClipAndStopStopsAll) {
  AudioSource* s = Source("speaker", half);
  s->loop = true;
  s->Play();
  s->PlayOneShot(half, 0.5f);
  s->PlayOneShot(half);
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 3);
  ASSERT_EQ(backend.plays.size(), 3u);
  EXPECT_TRUE(backend.plays[1].oneShot);
  EXPECT_FLOAT_EQ(backend.plays[1].volume, 0.5f);
  Frames(30, 0.02f);  // the one-shots end, the looping clip goes on
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 1);
  EXPECT_TRUE(s->IsPlaying());
  s->PlayOneShot(half);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSources, PlayAgainRestartsInsteadOfLayering) {
  AudioSource* s = Source("speaker", half);
  s->Play();
  Frames(10, 0.02f);
  s->Play();
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 1);
  EXPECT_NEAR(s->Time(), 0.f, 1e-4f);
}

TEST_F(AudioSources, GlobalPauseHoldsEverySourceAndResumes) {
  AudioSource* s = Source("speaker", half);
  s->Play();
  Frames(10, 0.02f);
  float t = s->Time();
  Audio::SetPaused(true);
  Frames(100, 0.02f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), t);
  s->PlayOneShot(half);  // starts held
  EXPECT_TRUE(backend.plays.back().paused);
  std::vector<float> out(64, 1.f);
  Audio::Mixer().Render(out.data(), 32);
  for (float v : out) EXPECT_EQ(v, 0.f);
  Audio::SetPaused(false);
  Frames(30, 0.02f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSources, DestroyedOrHiddenSourcesFallSilent) {
  AudioSource* gone = Source("gone", half);
  gone->loop = true;
  gone->Play();
  AudioSource* hidden = Source("hidden", half);
  hidden->loop = true;
  hidden->Play();
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 2);
  Scene::Destroy(gone->GetObject());
  hidden->GetObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSources, ACopiedSourceDoesNotClaimTheOriginalsVoice) {
  AudioSource* s = Source("speaker", half);
  s->loop = true;
  s->Play();
  Object* copy = scene->Instantiate(*s->GetObject());
  AudioSource* c = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(c->IsPlaying());
  c->Stop();
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSources, DistanceFromTheMainCameraSetsTheLoudness) {
  Object* cam = scene->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  AudioSource* s = Source("far", half);
  s->spatialBlend = 1.f;
  s->minDistance = 10.f;
  s->loop = true;
  s->Play();
  struct Case {
    float distance;
    float gain;
  };
  for (const Case& k : std::vector<Case>{{5, 1.f}, {20, 0.5f}, {100, 0.1f}}) {
    s->GetObject()->SetPosition({0, 0, k.distance});
    cam->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Audio::ListenerPosition(), Vec3(0.f));
    int id = Audio::Mixer().IdOfSlot(0);
    const AudioMixer::VoiceParams* p = Audio::Mixer().Params(id);
    ASSERT_NE(p, nullptr);
    float l, r;
    Audio::Mixer().Gains(*p, l, r);
    EXPECT_NEAR(l, k.gain, 1e-4f) << k.distance;
  }
  // The listener moving closer is the same as the source moving closer.
  cam->SetPosition({0, 0, 90});
  Frames(1);
  float l, r;
  Audio::Mixer().Gains(*Audio::Mixer().Params(Audio::Mixer().IdOfSlot(0)), l, r);
  EXPECT_NEAR(l, 1.f, 1e-4f);
}

TEST_F(AudioSources, PlayClipAtPointIsAPlacedOneShot) {
  Audio::SetListener({0, 0, 0}, QuatIdentity());
  Audio::PlayClipAtPoint(half, {0, 0, 4}, 0.8f);
  ASSERT_EQ(backend.plays.size(), 1u);
  EXPECT_TRUE(backend.plays[0].atPoint);
  EXPECT_FLOAT_EQ(backend.plays[0].spatialBlend, 1.f);
  EXPECT_EQ(backend.plays[0].position, Vec3(0, 0, 4));
  Audio::PlayClipAtPoint(Ref<AudioClip>(), {0, 0, 0});  // nothing to play
  EXPECT_EQ(backend.plays.size(), 1u);
  Frames(30, 0.02f);
  EXPECT_EQ(Audio::Mixer().ActiveVoices(), 0);
}

}  // namespace
}  // namespace sky
