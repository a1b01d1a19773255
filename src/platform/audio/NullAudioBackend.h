#pragma once
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sky {

// No output: moves the voices on with real time so they end as they would when heard, and
// records every start (tests read `plays`).
class NullAudioBackend : public AudioBackend {
 public:
  void OnPlay(const AudioPlay& play) override { plays.push_back(play); }
  void Update(AudioMixer& mixer, float realSeconds) override;

  std::vector<AudioPlay> plays;
  bool record = true;

 private:
  double pendingFrames = 0.0;
};

}  // namespace sky
