#pragma once
#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

namespace sky {

class AudioBackend;
class AudioMixer;

// The audio facade: the mixer every source plays into, the listener and the global pause, over a
// swappable output backend (a recording null backend until the app installs a device).
class Audio {
 public:
  // Plays `clip` once at a world point, fully placed, and returns at once.
  static void PlayClipAtPoint(Ref<AudioClip> clip, Vec3 position, float volume = 1.f);

  // The global listener pause: silences every source; playing positions hold and continue on
  // resume. Not stored between runs.
  static void SetPaused(bool paused);
  static bool Paused();

  // Listener placement (the main camera's; the audio system refreshes it every frame).
  static void SetListener(Vec3 position, Quat rotation);
  static Vec3 ListenerPosition();

  // Output. The facade does not own the backend; nullptr restores the null backend.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend& Backend();
  static AudioMixer& Mixer();

  // Stops every voice and clears the pause (tests, scene teardown).
  static void Reset();

 private:
  Audio() = delete;
};

}  // namespace sky
