#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Holds an object at an adjustable offset from a pivoting point and turns it about that point,
// like an orbit camera. At its first frame it makes a "pivot" object under `pivotingPoint` and
// hangs `controlledObject` below it: the positional offsets move the object in the pivot's frame,
// the angular offsets turn the pivot. Every change clamps to its axis's range and is reported on
// the axis's hook with the stored value, so sliders and read-outs can follow.
//
// An incremental scaled operation with a factor of 0 does nothing (it would divide by zero), and
// any operation whose requested value is not finite does nothing, so no NaN or infinity is ever
// stored.
class PivotedPosition : public Component {
  SKY_COMPONENT(PivotedPosition)
 public:
  using SingleFloatEvent = Hook<float>;

  Ref<Object> controlledObject;  // the object positioned
  Ref<Object> pivotingPoint;     // parent of the pivot; empty: the pivot is a root
  Vec3 positionalOffset{0.f};    // scene units, in the pivot's frame
  float minXPos = -100.f, maxXPos = 100.f;
  float xPosFactor = 1.f;
  float minYPos = -100.f, maxYPos = 100.f;
  float yPosFactor = 1.f;
  float minZPos = -100.f, maxZPos = -10.f;  // by default 10 to 100 units behind the pivot
  float zPosFactor = 1.f;
  Vec3 angularOffset{0.f};  // degrees, Euler rotation of the pivot under the pivoting point
  float minXAng = -89.f, maxXAng = 89.f;
  float xAngFactor = -0.2f;  // negative: a positive input tilts the other way
  float minYAng = -179.f, maxYAng = 179.f;
  float yAngFactor = 0.2f;
  float minZAng = -179.f, maxZAng = 179.f;
  float zAngFactor = 0.1f;
  bool paused = false;  // while true no offset changes

  SingleFloatEvent XPositionalOffsetChanged, YPositionalOffsetChanged, ZPositionalOffsetChanged;
  SingleFloatEvent XAngularOffsetChanged, YAngularOffsetChanged, ZAngularOffsetChanged;

  Ref<Object> pivot;  // made at the first frame

  void Fields(FieldVisitor& v) override;
  void Start() override;

  // Whole vectors, clamped (angles first reduced modulo 360); they report nothing.
  void SetPositionalOffset(float xVal, float yVal, float zVal);
  void SetPositionalOffset(Vec3 v) { SetPositionalOffset(v.x, v.y, v.z); }
  void SetAngularOffset(float xVal, float yVal, float zVal);
  void SetAngularOffset(Vec3 v) { SetAngularOffset(v.x, v.y, v.z); }
  Vec3 GetPositionalOffset() const { return positionalOffset; }
  Vec3 GetAngularOffset() const { return angularOffset; }
  Object* controlledObjectera() const { return controlledObject.Get(); }

  bool IsPaused() const { return paused; }
  void Pause() { paused = true; }
  void Resume() { paused = false; }

  float XPositionalFactor() const { return xPosFactor; }
  void XPositionalFactor(float f) { xPosFactor = f; }
  float YPositionalFactor() const { return yPosFactor; }
  void YPositionalFactor(float f) { yPosFactor = f; }
  float ZPositionalFactor() const { return zPosFactor; }
  void ZPositionalFactor(float f) { zPosFactor = f; }
  float XAngularFactor() const { return xAngFactor; }
  void XAngularFactor(float f) { xAngFactor = f; }
  float YAngularFactor() const { return yAngFactor; }
  void YAngularFactor(float f) { yAngFactor = f; }
  float ZAngularFactor() const { return zAngFactor; }
  void ZAngularFactor(float f) { zAngFactor = f; }

  // Per axis: the value itself, times the axis factor, added to the stored value, and added in
  // the factor's units ((stored / factor + val) * factor).
  void PositionalXOffset(float xVal) { Positional(0, xVal, 1.f); }
  void PositionalXOffsetScaled(float xVal) { Positional(0, xVal, xPosFactor); }
  void PositionalXOffsetIncremental(float xVal) { Positional(0, positionalOffset.x + xVal, 1.f); }
  void PositionalXOffsetIncrementalScaled(float xVal) { PositionalInFactorUnits(0, xVal, xPosFactor); }
  void PositionalYOffset(float yVal) { Positional(1, yVal, 1.f); }
  void PositionalYOffsetScaled(float yVal) { Positional(1, yVal, yPosFactor); }
  void PositionalYOffsetIncremental(float yVal) { Positional(1, positionalOffset.y + yVal, 1.f); }
  void PositionalYOffsetIncrementalScaled(float yVal) { PositionalInFactorUnits(1, yVal, yPosFactor); }
  void PositionalZOffset(float zVal) { Positional(2, zVal, 1.f); }
  void PositionalZOffsetScaled(float zVal) { Positional(2, zVal, zPosFactor); }
  void PositionalZOffsetIncremental(float zVal) { Positional(2, positionalOffset.z + zVal, 1.f); }
  void PositionalZOffsetIncrementalScaled(float zVal) { PositionalInFactorUnits(2, zVal, zPosFactor); }

  void AngularXOffset(float xVal) { Angular(0, xVal, 1.f); }
  void AngularXOffsetScaled(float xVal) { Angular(0, xVal, xAngFactor); }
  void AngularXOffsetIncremental(float xVal) { Angular(0, angularOffset.x + xVal, 1.f); }
  void AngularXOffsetIncrementalScaled(float xVal) { AngularInFactorUnits(0, xVal, xAngFactor); }
  void AngularYOffset(float yVal) { Angular(1, yVal, 1.f); }
  void AngularYOffsetScaled(float yVal) { Angular(1, yVal, yAngFactor); }
  void AngularYOffsetIncremental(float yVal) { Angular(1, angularOffset.y + yVal, 1.f); }
  void AngularYOffsetIncrementalScaled(float yVal) { AngularInFactorUnits(1, yVal, yAngFactor); }
  void AngularZOffset(float zVal) { Angular(2, zVal, 1.f); }
  void AngularZOffsetScaled(float zVal) { Angular(2, zVal, zAngFactor); }
  void AngularZOffsetIncremental(float zVal) { Angular(2, angularOffset.z + zVal, 1.f); }
  void AngularZOffsetIncrementalScaled(float zVal) { AngularInFactorUnits(2, zVal, zAngFactor); }
  // A swipe turns about Y by its sideways part and about X by its upward part, in factor units.
  void TurnIncrementalScaled(Vec2 swipe) {
    AngularYOffsetIncrementalScaled(swipe.x);
    AngularXOffsetIncrementalScaled(swipe.y);
  }

 private:
  // One axis set to val * factor (the others kept), then its hook told the stored value.
  void Positional(int axis, float val, float factor);
  void Angular(int axis, float val, float factor);
  void PositionalInFactorUnits(int axis, float val, float factor);
  void AngularInFactorUnits(int axis, float val, float factor);
  SingleFloatEvent& PositionalHook(int axis);
  SingleFloatEvent& AngularHook(int axis);
};

}  // namespace sky
