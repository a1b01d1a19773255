#include "platform/audio/AudioSource.h"

#include "platform/Object.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace sky {

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("mute", mute);
  v("volume", volume);
  v("pitch", pitch);
  v("spatialBlend", spatialBlend);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() { Stop(); }

AudioMixer::VoiceParams AudioSource::CurrentParams(float volumeScale, bool looping) const {
  AudioMixer::VoiceParams p;
  p.volume = mute ? 0.f : volume;
  p.volumeScale = volumeScale;
  p.pitch = pitch;
  p.loop = looping;
  p.spatialBlend = spatialBlend;
  p.position = GetObject() ? GetObject()->Position() : Vec3(0.f);
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  return p;
}

void AudioSource::Announce(const AudioClip& c, float volumeScale, bool oneShot) const {
  AudioPlay play;
  play.clip = c.name;
  play.volume = volume * volumeScale;
  play.spatialBlend = spatialBlend;
  play.position = GetObject() ? GetObject()->Position() : Vec3(0.f);
  play.loop = !oneShot && loop;
  play.oneShot = oneShot;
  play.paused = Audio::Paused();
  Audio::Backend().OnPlay(play);
}

void AudioSource::Play() {
  AudioMixer& mixer = Audio::Mixer();
  mixer.Stop(mainVoice.id);
  mainVoice.id = -1;
  const AudioClip* c = clip.Get();
  if (!c) return;
  mainVoice.id = mixer.Start(clip, CurrentParams(1.f, loop), GetHandle());
  if (mainVoice.id >= 0) Announce(*c, 1.f, false);
}

void AudioSource::Stop() {
  Audio::Mixer().StopOwnedBy(GetHandle());
  mainVoice.id = -1;
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
  const AudioClip* c = oneShot.Get();
  if (!c) return;
  AudioMixer::VoiceParams p = CurrentParams(volumeScale, false);
  if (Audio::Mixer().Start(oneShot, p, GetHandle()) >= 0) Announce(*c, volumeScale, true);
}

bool AudioSource::IsPlaying() const { return Audio::Mixer().IsPlaying(mainVoice.id); }

float AudioSource::Time() const { return Audio::Mixer().TimeOf(mainVoice.id); }

void AudioSource::RefreshVoice(int id) {
  AudioMixer& mixer = Audio::Mixer();
  const AudioMixer::VoiceParams* old = mixer.Params(id);
  if (!old) return;
  // One-shots keep their own volume scale and never loop.
  mixer.SetParams(id, CurrentParams(old->volumeScale, id == mainVoice.id && loop));
}

}  // namespace sky
