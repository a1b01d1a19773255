#pragma once

namespace sky {

class Scene;

// A backend the frame calls at its fixed points (input, physics, rendering, audio, web).
// Registered with Scene::AddSystem; the scene does not own it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnBeginFrame(Scene&) {}        // poll input and requests
  virtual void OnFixedStep(Scene&, float) {}  // one physics step of the given seconds
  virtual void OnRender(Scene&) {}            // visibility and drawing
  virtual void OnEndOfFrame(Scene&) {}        // after end-of-frame routines
  virtual void OnPresent(Scene&) {}           // swap buffers, mix audio
  virtual void OnSceneChange(Scene&) {}
};

}  // namespace sky
