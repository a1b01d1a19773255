#include "platform/audio/NullAudioBackend.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace sky {

void NullAudioBackend::Update(AudioMixer& mixer, float realSeconds) {
  if (!(realSeconds > 0.f)) return;
  pendingFrames += static_cast<double>(realSeconds) * mixer.SampleRate();
  int frames = static_cast<int>(pendingFrames);
  pendingFrames -= frames;
  mixer.Advance(frames);
}

}  // namespace sky
