#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/PoseStore.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"

namespace sky {

class Object;

// Carries an item round an ellipse in its own object's X-Z plane, with the object's origin at a
// focus. The circular angle steps faster near the periapsis and never by less than
// TURNANGLELOWERLIMIT, so nothing stalls. Moves after every frame, on game time only.
class EllipticSpinController : public Component {
  SKY_COMPONENT(EllipticSpinController)
 public:
  static constexpr float TURNANGLELOWERLIMIT = 0.1f;  // degrees per frame, smallest step

  // What every frame's step reads comes first, next to the base's flags, so a step touches as
  // few cache lines as it can.
  float rpm = 20.f;                  // revolutions per minute; the sign is the direction
  float angularOffset = 0.f;         // degrees added to the circular angle for the position
  float majorRadius = 0.f;           // a, scene units
  float minorRadius = 0.f;           // b, scene units
  float focusMajorAxisOffset = 0.f;  // c = sqrt(a^2 - b^2), centre to focus, scene units
  float currentCircularAngle = 0.f;  // degrees; 0 is the periapsis
  Ref<Object> spinningItemXform;     // the resolved item
  bool stopped = false;

 private:
  // The item's pose slot and the handle it was found for: a slot stays an object's for its
  // life, so it holds while that handle resolves, and the step need not reach the object.
  PoseStore::Slot itemPose = PoseStore::kNone;
  Handle itemFor;

 public:
  std::string spinningItemPath;    // below this object; used when spinningItemObject is empty
  Ref<Object> spinningItemObject;  // the item to move
  float majorDiameter = 0.f;       // scene units, kept >= minorDiameter
  float minorDiameter = 0.f;       // scene units
  Ref<AudioClip> spinningSound;    // looped from the first frame on
  Ref<AudioSource> audsrc;         // this object's, looked up on creation
  Ref<Renderer> dummyRenderer;     // this object's, looked up on creation; the orbit ignores it

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  ~EllipticSpinController() override;
  void Start() override;
  void LateUpdate() override;
  void PrefetchStep() const override;

  void SetDiameters(float majorD, float minorD);
  void SetMajorDiameter(float val);
  void SetMinorDiameter(float val);
  float GetMajorDiameter() const { return majorDiameter; }
  float GetMinorDiameter() const { return minorDiameter; }
  // c / a; 0 for a degenerate orbit of major diameter 0 (the item then rests at the focus).
  float GetEccentricity() const;
  void SetAngularOffset(float val) { angularOffset = val; }
  float GetAngularOffset() const { return angularOffset; }
  void SetRPM(float val) { rpm = val; }
  float GetRPM() const { return rpm; }
  // Takes effect only before the first frame.
  void SetSpinningItem(Object* go) { spinningItemObject = go; }
  Object* GetSpinningItem() const { return spinningItemObject.Get(); }
  void Stop() { stopped = true; }
  void Resume() { stopped = false; }
  void Reset() { stopped = false; }
  bool IsStopped() const { return stopped; }

  // Minor diameter of the ellipse of major diameter majorD whose focus lies majorOffset from the
  // centre; 0 when the focus would lie outside the ellipse (no real minor diameter).
  static float GetMinorDiameterFromOffset(float majorD, float majorOffset);

  void ComputeEllipseParameters();
  // Speed factor at circular angle inVal: 1 + e at minIn (periapsis), 1 - e at maxIn.
  float EllipseAngularFactor(float inVal, float minIn, float maxIn) const;

  // The live ones, for passes that visit every one (paths, labels).
  static const std::vector<EllipticSpinController*>& All() { return ComponentList<EllipticSpinController>::All(); }
  ComponentList<EllipticSpinController>::Slot& SlotOf() { return slot; }

 private:
  ComponentList<EllipticSpinController>::Slot slot;
  bool nonFiniteLogged = false;  // the "not finite" line is written once
  // Kept out of the step, which runs for every orbit every frame.
  [[gnu::noinline]] void ReportNonFinite(const Object& item);
};

}  // namespace sky
