#pragma once
#include <array>
#include <cstdint>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

namespace sky {

// A fixed set of voices mixed into stereo float frames. Voices are placed (spatial blend with
// distance attenuation and pan from the listener) or flat. Ids carry a generation, so a stale
// id never reaches a newer voice. Main thread only: output backends pull from it per frame.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;

  struct VoiceParams {
    float volume = 1.f;       // 0 .. 1
    float volumeScale = 1.f;  // one-shot multiplier, 0 or more
    float pitch = 1.f;
    bool loop = false;
    float spatialBlend = 0.f;
    Vec3 position{0.f};
    float minDistance = 1.f;
    float maxDistance = 500.f;
  };

  explicit AudioMixer(int sampleRate = 48000);

  int SampleRate() const { return sampleRate; }
  void SetSampleRate(int rate);

  // Starts a voice; -1 for an empty clip. `owner` tags the voice (the source that started it).
  // When every voice is busy the one closest to its end is replaced.
  int Start(const Ref<AudioClip>& clip, const VoiceParams& params, Handle owner = {});
  void Stop(int id);
  void StopOwnedBy(Handle owner);
  void StopAll();
  bool IsPlaying(int id) const;
  float TimeOf(int id) const;  // seconds into the clip
  void SetParams(int id, const VoiceParams& params);
  const VoiceParams* Params(int id) const;
  Handle OwnerOf(int slot) const;  // by slot, for walks over all voices
  int IdOfSlot(int slot) const;    // -1 when the slot is idle
  int ActiveVoices() const;

  void SetListener(Vec3 position, Quat rotation);
  Vec3 ListenerPosition() const { return listenerPosition; }
  void SetPaused(bool paused) { this->paused = paused; }
  bool Paused() const { return paused; }

  // Left and right gains of a voice with these settings for the current listener.
  void Gains(const VoiceParams& params, float& left, float& right) const;

  // Mixes `frames` stereo frames into `out` (overwritten, interleaved L R) and moves the voices
  // on; while paused writes silence and holds them.
  void Render(float* out, int frames);
  // Moves the voices on by `frames` output frames without producing sound (null output).
  void Advance(int frames);

 private:
  struct Voice {
    Ref<AudioClip> clip;
    VoiceParams params;
    Handle owner;
    double cursor = 0.0;  // clip frames
    float gainL = 0.f, gainR = 0.f;
    bool active = false;
    bool gainsSet = false;
    std::uint32_t generation = 0;
  };
  Voice* Find(int id);
  const Voice* Find(int id) const;
  void Mix(float* out, int frames);

  std::array<Voice, kMaxVoices> voices;
  int sampleRate;
  Vec3 listenerPosition{0.f};
  Quat listenerRotation = QuatIdentity();
  bool paused = false;
};

}  // namespace sky
