#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sky {

// Output through SDL's audio device, fed from the main thread: each frame the mixer renders
// enough to keep a short queue ahead of the device. When no device opens the backend logs one
// line and moves the voices on with real time, like the null backend.
class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend() = default;
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Opens the default device; false (and a log line) when there is none.
  bool Open(int sampleRate = 48000);
  void Close();
  bool IsOpen() const { return device != 0; }

  void Update(AudioMixer& mixer, float realSeconds) override;
  int SampleRate() const override { return rate; }
  // Sound handed to the device and not yet played.
  float QueuedSeconds() const;

  float latencySeconds = 0.06f;  // sound queued ahead of the device beyond one frame

 private:
  std::uint32_t device = 0;
  int rate = 48000;
  bool initedSubsystem = false;
  bool queueFailed = false;
  double pendingFrames = 0.0;
  std::vector<float> mix;
};

}  // namespace sky
