#include "followers/PivotedPosition.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(PivotedPosition) {
  ops.Add("PositionalZOffsetIncremental", &PivotedPosition::PositionalZOffsetIncremental);
  ops.Add("TurnIncrementalScaled", OperationArgument::Kind::Vector,
          [](PivotedPosition& p, const OperationArgument& a) { p.TurnIncrementalScaled(a.vector); });
}

namespace {
// Clamps without std::clamp's precondition, so a range set upside down in the scene still
// gives a value inside [min, max] when it can and never undefined behaviour.
float ClampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

void PivotedPosition::Fields(FieldVisitor& v) {
  v("controlledObject", controlledObject);
  v("pivotingPoint", pivotingPoint);
  v("positionalOffset", positionalOffset);
  v("minXPos", minXPos);
  v("maxXPos", maxXPos);
  v("xPosFactor", xPosFactor);
  v("minYPos", minYPos);
  v("maxYPos", maxYPos);
  v("yPosFactor", yPosFactor);
  v("minZPos", minZPos);
  v("maxZPos", maxZPos);
  v("zPosFactor", zPosFactor);
  v("angularOffset", angularOffset);
  v("minXAng", minXAng);
  v("maxXAng", maxXAng);
  v("xAngFactor", xAngFactor);
  v("minYAng", minYAng);
  v("maxYAng", maxYAng);
  v("yAngFactor", yAngFactor);
  v("minZAng", minZAng);
  v("maxZAng", maxZAng);
  v("zAngFactor", zAngFactor);
  v("paused", paused);
  v("XPositionalOffsetChanged", XPositionalOffsetChanged);
  v("YPositionalOffsetChanged", YPositionalOffsetChanged);
  v("ZPositionalOffsetChanged", ZPositionalOffsetChanged);
  v("XAngularOffsetChanged", XAngularOffsetChanged);
  v("YAngularOffsetChanged", YAngularOffsetChanged);
  v("ZAngularOffsetChanged", ZAngularOffsetChanged);
  v("pivot", pivot);
}

void PivotedPosition::Start() {
  Scene* scene = GetScene();
  // Read back from a dump, the pivot is made, the object hangs on it and the listeners heard.
  if (!scene || Restoring()) return;
  Object* p = scene->CreateObject("pivot", pivotingPoint.Get());
  p->SetLocalPosition(Vec3(0.f));
  pivot = p;
  SetAngularOffset(angularOffset);
  // Reported even while paused, with the values as set in the scene.
  XAngularOffsetChanged.Invoke(angularOffset.x);
  YAngularOffsetChanged.Invoke(angularOffset.y);
  ZAngularOffsetChanged.Invoke(angularOffset.z);
  Object* controlled = controlledObject.Get();
  if (!controlled) return;
  controlled->SetParent(p, false);
  SetPositionalOffset(positionalOffset);
  XPositionalOffsetChanged.Invoke(positionalOffset.x);
  YPositionalOffsetChanged.Invoke(positionalOffset.y);
  ZPositionalOffsetChanged.Invoke(positionalOffset.z);
  controlled->SetLocalRotation(QuatIdentity());
}

void PivotedPosition::SetPositionalOffset(float xVal, float yVal, float zVal) {
  Object* controlled = controlledObject.Get();
  if (!controlled || paused) return;
  positionalOffset = {ClampTo(xVal, minXPos, maxXPos), ClampTo(yVal, minYPos, maxYPos),
                      ClampTo(zVal, minZPos, maxZPos)};
  controlled->SetLocalPosition(positionalOffset);
}

void PivotedPosition::SetAngularOffset(float xVal, float yVal, float zVal) {
  Object* p = pivot.Get();
  if (!p || paused) return;
  // The remainder keeps the value's sign; the ranges stop the angle, they never wrap it.
  angularOffset = {ClampTo(std::fmod(xVal, 360.f), minXAng, maxXAng), ClampTo(std::fmod(yVal, 360.f), minYAng, maxYAng),
                   ClampTo(std::fmod(zVal, 360.f), minZAng, maxZAng)};
  p->SetLocalRotation(Euler(angularOffset));
}

void PivotedPosition::Positional(int axis, float val, float factor) {
  if (!controlledObject || paused) return;
  const float requested = val * factor;
  if (!std::isfinite(requested)) return;
  Vec3 v = positionalOffset;
  v[axis] = requested;
  SetPositionalOffset(v);
  PositionalHook(axis).Invoke(positionalOffset[axis]);
}

void PivotedPosition::Angular(int axis, float val, float factor) {
  if (!pivot || paused) return;
  const float requested = val * factor;
  if (!std::isfinite(requested)) return;
  Vec3 v = angularOffset;
  v[axis] = requested;
  SetAngularOffset(v);
  AngularHook(axis).Invoke(angularOffset[axis]);
}

void PivotedPosition::PositionalInFactorUnits(int axis, float val, float factor) {
  if (factor == 0.f) return;  // no units to count in
  Positional(axis, positionalOffset[axis] / factor + val, factor);
}

void PivotedPosition::AngularInFactorUnits(int axis, float val, float factor) {
  if (factor == 0.f) return;
  Angular(axis, angularOffset[axis] / factor + val, factor);
}

PivotedPosition::SingleFloatEvent& PivotedPosition::PositionalHook(int axis) {
  return axis == 0 ? XPositionalOffsetChanged : axis == 1 ? YPositionalOffsetChanged : ZPositionalOffsetChanged;
}

PivotedPosition::SingleFloatEvent& PivotedPosition::AngularHook(int axis) {
  return axis == 0 ? XAngularOffsetChanged : axis == 1 ? YAngularOffsetChanged : ZAngularOffsetChanged;
}

}  // namespace sky
