#pragma once
#include "platform/EngineSystem.h"
#include "platform/capture/ScreenCapture.h"

namespace sky {

// Takes the requested screenshots at the end of the frame and reports finished files at the
// start of the next ones.
class CaptureSystem : public EngineSystem {
 public:
  void OnBeginFrame(Scene&) override { ScreenCapture::DeliverResults(); }
  void OnEndOfFrame(Scene&) override { ScreenCapture::ProcessEndOfFrame(); }
};

}  // namespace sky
