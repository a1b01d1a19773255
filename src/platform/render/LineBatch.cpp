#include "platform/render/LineBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"

namespace sky {

void LineBatch::Awake() { ComponentList<LineBatch>::Add(this, slot); }
void LineBatch::OnDestroy() { ComponentList<LineBatch>::Remove(this, slot); }
LineBatch::~LineBatch() { ComponentList<LineBatch>::Remove(this, slot); }

Vec3 LineBatch::PointOf(const Loop& loop, float radians) {
  const Object* frame = loop.frame.Get();
  Vec3 local(loop.centerX + loop.radii.x * std::cos(radians), 0.f, loop.radii.y * std::sin(radians));
  return frame ? Vec3(frame->LocalToWorldMatrix() * Vec4(local, 1.f)) : local;
}

bool LineBatch::Placement(const Loop& loop, Mat4& out) {
  const Object* frame = loop.frame.Get();
  if (!frame || !(std::max(loop.radii.x, loop.radii.y) > 0.f) || !(loop.color.w > 0.f)) return false;
  Mat4 ellipse(1.f);
  ellipse[0] = Vec4(loop.radii.x, 0.f, 0.f, 0.f);
  ellipse[2] = Vec4(0.f, 0.f, loop.radii.y, 0.f);
  ellipse[3] = Vec4(loop.centerX, 0.f, 0.f, 1.f);
  out = frame->LocalToWorldMatrix() * ellipse;
  return true;
}

}  // namespace sky
