#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Closed ellipses drawn as thin lines, each lying in the X-Z plane of an object it moves with.
// The loops are read where they are drawn, so a loop follows its frame in the same frame as
// anything placed in that frame. Without a window the same data is kept and nothing is drawn.
class LineBatch : public Component {
  SKY_COMPONENT(LineBatch)
 public:
  static constexpr int kSegments = 128;  // straight pieces per loop on screen

  struct Loop {
    Ref<Object> frame;    // the loop lies in this object's X-Z plane; empty: not drawn
    Vec2 radii{0.f};      // half-axes along the frame's X and Z, scene units
    float centerX = 0.f;  // the ellipse's centre on the frame's X axis, scene units
    Vec4 color{1.f};      // alpha included
  };

  std::vector<Loop> loops;
  // A loop fades out (towards its far side first) once it spans fewer pixels than this.
  float fadePixels = 60.f;

  // World position of the point `radians` round a loop from its +X end, through +Z.
  static Vec3 PointOf(const Loop& loop, float radians);
  // What the renderer draws of a loop: the frame's placement times the ellipse's (the unit
  // circle (cos, sin) in the X-Z plane to the loop); false when the loop has nothing to draw.
  static bool Placement(const Loop& loop, Mat4& out);

  void Fields(FieldVisitor& v) override { v("fadePixels", fadePixels); }
  void Awake() override;
  void OnDestroy() override;
  ~LineBatch() override;

  static const std::vector<LineBatch*>& All() { return ComponentList<LineBatch>::All(); }
  ComponentList<LineBatch>::Slot& SlotOf() { return slot; }

 private:
  ComponentList<LineBatch>::Slot slot;
};

}  // namespace sky
