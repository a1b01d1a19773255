#pragma once

namespace sky {

class Camera;
class Scene;

// What draws a frame after the visibility pass. The null backend draws nothing.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(Scene& scene) = 0;
};

}  // namespace sky
