#include "platform/audio/Audio.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioBackend.h"

namespace sky {

namespace {
struct AudioState {
  NullAudioBackend nullBackend;
  AudioBackend* backend = nullptr;
  AudioMixer mixer;
};
AudioState& State() {
  static AudioState s;
  return s;
}
}  // namespace

void Audio::PlayClipAtPoint(Ref<AudioClip> clip, Vec3 position, float volume) {
  AudioClip* c = clip.Get();
  if (!c) return;
  AudioMixer::VoiceParams p;
  p.volume = volume;
  p.spatialBlend = 1.f;
  p.position = position;
  if (Mixer().Start(clip, p) < 0) return;
  AudioPlay play;
  play.clip = c->name;
  play.volume = volume;
  play.spatialBlend = 1.f;
  play.position = position;
  play.oneShot = true;
  play.atPoint = true;
  play.paused = Paused();
  Backend().OnPlay(play);
}

void Audio::SetPaused(bool paused) { Mixer().SetPaused(paused); }
bool Audio::Paused() { return Mixer().Paused(); }

void Audio::SetListener(Vec3 position, Quat rotation) { Mixer().SetListener(position, rotation); }
Vec3 Audio::ListenerPosition() { return Mixer().ListenerPosition(); }

void Audio::SetBackend(AudioBackend* backend) {
  State().backend = backend;
  Mixer().SetSampleRate(Backend().SampleRate());
}

AudioBackend& Audio::Backend() {
  AudioState& s = State();
  return s.backend ? *s.backend : s.nullBackend;
}

AudioMixer& Audio::Mixer() { return State().mixer; }

void Audio::Reset() {
  Mixer().StopAll();
  Mixer().SetPaused(false);
  Mixer().SetListener(Vec3(0.f), QuatIdentity());
  State().nullBackend.plays.clear();
}

}  // namespace sky
