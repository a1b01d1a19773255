#pragma once
#include "platform/EngineSystem.h"

namespace sky {

// Once a frame, after drawing: places the listener at the main camera, carries every playing
// source's place and settings to its voices (stopping those of sources that were destroyed or
// switched off) and lets the output backend take the frame's sound.
class AudioSystem : public EngineSystem {
 public:
  void OnPresent(Scene& scene) override;
  void OnSceneChange(Scene& scene) override;
};

}  // namespace sky
