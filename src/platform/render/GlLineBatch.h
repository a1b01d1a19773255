#pragma once
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace sky {

class Scene;

// Draws the loops of every active LineBatch of a scene with one instanced line-strip call,
// depth-tested against the spheres but writing no depth, blended over them. Part of the GL
// renderer; needs its context current for Init, Draw and Shutdown.
class GlLineBatch {
 public:
  GlLineBatch() = default;
  GlLineBatch(const GlLineBatch&) = delete;
  GlLineBatch& operator=(const GlLineBatch&) = delete;

  bool Init(bool es);
  void Shutdown();
  // Camera-relative, as the renderer draws; `ring` picks the stream buffer of this frame.
  // Returns the number of loops drawn.
  int Draw(Scene& scene, const Mat4& viewProjection, Vec3 cameraPosition, float pixelsPerUnitAtOne, float depthScale,
           std::size_t ring);

 private:
  static constexpr int kStreamBuffers = 3;
  unsigned program = 0, vao = 0, circleVbo = 0;
  unsigned instanceVbo[kStreamBuffers] = {};
  std::size_t capacity[kStreamBuffers] = {};
  std::vector<float> data;
};

}  // namespace sky
