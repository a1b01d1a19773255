#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace sky {

// Plays clips at its object. spatialBlend 0 is flat (same loudness everywhere), 1 is fully
// placed: loudness falls with distance from the listener (the main camera) beyond minDistance,
// as minDistance / distance, and stops falling at maxDistance; it pans with the direction.
class AudioSource : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  Ref<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float volume = 1.f;         // 0 .. 1
  float pitch = 1.f;          // playback rate
  float spatialBlend = 0.f;   // 0 flat .. 1 placed
  float minDistance = 1.f;    // scene units of full loudness
  float maxDistance = 500.f;  // scene units beyond which it gets no quieter

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // Plays `clip` from the start, replacing what the source played with Play before.
  void Play();
  // Stops everything the source plays, its one-shots too.
  void Stop();
  // Plays `oneShot` once over whatever the source plays; volumeScale multiplies `volume`.
  void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.f);
  // The clip started by Play is still sounding (also while the listener is paused).
  bool IsPlaying() const;
  // Seconds into the clip started by Play.
  float Time() const;

  // Carries the source's current place and settings to one of its voices (the audio system,
  // once a frame).
  void RefreshVoice(int id);

 private:
  AudioMixer::VoiceParams CurrentParams(float volumeScale, bool looping) const;
  void Announce(const AudioClip& c, float volumeScale, bool oneShot) const;
  // The voice started by Play; a copied source starts silent.
  struct VoiceId {
    int id = -1;
    VoiceId() = default;
    VoiceId(const VoiceId&) {}
    VoiceId& operator=(const VoiceId&) { return *this; }
  } mainVoice;
};

}  // namespace sky
