#pragma once
#include <string>
#include <vector>

#include "platform/Tracked.h"

namespace sky {

// Sound samples: float, interleaved when stereo, -1 .. 1.
class AudioClip final : public Tracked {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  Object* OwnerObject() override { return nullptr; }

  std::string name;
  int channels = 1;       // 1 mono, 2 stereo
  int frequency = 44100;  // samples per second per channel
  std::vector<float> samples;

  int Samples() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }    // frames
  float Length() const { return frequency > 0 ? static_cast<float>(Samples()) / frequency : 0.f; }  // seconds
};

}  // namespace sky
