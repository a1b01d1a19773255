#pragma once
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sky {

// No output: moves the voices on with real time so they end as they would when heard, and
// records every start (tests read `plays`).
class NullAudioBackend : public AudioBackend {
 public:
  void OnPlay(const AudioPlay& play) override;
  void Update(AudioMixer& mixer, float realSeconds) override;

  std::vector<AudioPlay> plays;  // the latest starts; a long headless run keeps only the newest
  bool record = true;

 private:
  double pendingFrames = 0.0;
};

}  // namespace sky
