#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {

class AudioMixer;

// One start of a clip, as the output backends hear of it.
struct AudioPlay {
  std::string clip;
  float volume = 1.f;
  float spatialBlend = 0.f;
  Vec3 position{0.f};
  bool loop = false;
  bool oneShot = false;  // PlayOneShot or PlayClipAtPoint
  bool atPoint = false;  // PlayClipAtPoint
  bool paused = false;   // started while the listener was paused
};

// Where the mixed sound goes. The audio system calls Update once per frame with the real time
// that passed; a backend pulls that much sound from the mixer (or just moves it on).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnPlay(const AudioPlay&) {}
  virtual void Update(AudioMixer& mixer, float realSeconds) = 0;
  virtual int SampleRate() const { return 48000; }
};

}  // namespace sky
