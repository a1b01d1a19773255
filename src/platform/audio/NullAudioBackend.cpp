#include "platform/audio/NullAudioBackend.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace sky {

void NullAudioBackend::OnPlay(const AudioPlay& play) {
  // Bounded, so a game left running without a sound device does not grow for ever.
  constexpr std::size_t kKept = 256;
  if (plays.size() >= kKept) plays.erase(plays.begin(), plays.begin() + kKept / 2);
  plays.push_back(play);
}

void NullAudioBackend::Update(AudioMixer& mixer, float realSeconds) {
  if (!(realSeconds > 0.f)) return;
  pendingFrames += static_cast<double>(realSeconds) * mixer.SampleRate();
  int frames = static_cast<int>(pendingFrames);
  pendingFrames -= frames;
  mixer.Advance(frames);
}

}  // namespace sky
