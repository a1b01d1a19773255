#include "orbits/EllipticSpinController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orbits/SpinController.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void EllipticSpinController::Fields(FieldVisitor& v) {
  v("spinningItemPath", spinningItemPath);
  v("spinningItemObject", spinningItemObject);
  v("majorDiameter", majorDiameter);
  v("minorDiameter", minorDiameter);
  v("rpm", rpm);
  v("angularOffset", angularOffset);
  v("spinningSound", spinningSound);
  v("majorRadius", majorRadius);
  v("minorRadius", minorRadius);
  v("focusMajorAxisOffset", focusMajorAxisOffset);
  v("spinningItemXform", spinningItemXform);
  v("currentCircularAngle", currentCircularAngle);
  v("stopped", stopped);
  v("audsrc", audsrc);
  v("dummyRenderer", dummyRenderer);
}

EllipticSpinController::~EllipticSpinController() { ComponentList<EllipticSpinController>::Remove(this, slot); }
void EllipticSpinController::OnDestroy() { ComponentList<EllipticSpinController>::Remove(this, slot); }

void EllipticSpinController::Awake() {
  ComponentList<EllipticSpinController>::Add(this, slot);
  audsrc = GetObject()->GetComponent<AudioSource>();
  dummyRenderer = GetObject()->GetComponent<Renderer>();
  ComputeEllipseParameters();
}

void EllipticSpinController::Start() {
  spinningItemXform = SpinController::BeginSpinning(*GetObject(), spinningItemObject, spinningItemPath, audsrc.Get(),
                                                    spinningSound);
  // A spin read back from a dump keeps its stop (a missile's roll before launch).
  if (!Restoring()) stopped = false;
}

void EllipticSpinController::LateUpdate() {
  if (stopped || !(Time::TimeScale() > 0.f)) return;
  const Handle itemHandle = spinningItemXform.GetRefHandle();
  if (!Tracked::Resolve(itemHandle)) return;
  if (itemHandle != itemFor || itemPose == PoseStore::kNone) {
    itemPose = spinningItemXform->PoseSlot();
    itemFor = itemHandle;
  }
  const float dt = Time::DeltaTime();

  float theta = std::fmod(currentCircularAngle, 360.f);
  float step = rpm * 6.f * dt * EllipseAngularFactor(theta, 0.f, 180.f);
  // A zero step counts as backwards, so rpm 0 still creeps.
  step = step > 0.f ? std::max(TURNANGLELOWERLIMIT, step) : std::min(-TURNANGLELOWERLIMIT, step);
  theta = std::fmod(step + theta, 360.f);

  const float rad = (theta + angularOffset) * Deg2Rad;
  const Vec3 position(majorRadius * std::cos(rad) - focusMajorAxisOffset, 0.f, minorRadius * std::sin(rad));
  // Keeps the same side towards the centre: a turn by -step about the item's own Y axis.
  const float half = -step * 0.5f * Deg2Rad;
  const Quat rotation =
      glm::normalize(PoseStore::LocalOf(itemPose).rotation * Quat(std::cos(half), 0.f, std::sin(half), 0.f));
  // A rate or size past what a float can step leaves the body where it was: one NaN would
  // spread to everything placed from it.
  // One test for all five: a sum is finite only when every term is (the terms stay far below
  // where adding them could overflow).
  if (!std::isfinite(step + position.x + position.z + rotation.w + rotation.y)) [[unlikely]] {
    ReportNonFinite(*spinningItemXform);
    return;
  }
  currentCircularAngle = theta;
  PoseStore::SetLocalPose(itemPose, position, rotation);
}

void EllipticSpinController::PrefetchStep() const {
  Tracked::PrefetchEntry(spinningItemXform.GetRefHandle());
  if (itemPose != PoseStore::kNone) PoseStore::PrefetchLocal(itemPose);
}

void EllipticSpinController::ReportNonFinite(const Object& item) {
  if (!nonFiniteLogged)
    DevLog::Write("Orbit of " + DevLog::Quoted(item.name) + " does not give a finite position; the body stays put");
  nonFiniteLogged = true;
}

void EllipticSpinController::SetDiameters(float majorD, float minorD) {
  majorDiameter = majorD;
  minorDiameter = minorD;
  ComputeEllipseParameters();
}

void EllipticSpinController::SetMajorDiameter(float val) {
  majorDiameter = val;
  ComputeEllipseParameters();
}

void EllipticSpinController::SetMinorDiameter(float val) {
  minorDiameter = val;
  ComputeEllipseParameters();
}

float EllipticSpinController::GetEccentricity() const {
  return majorRadius > 0.f ? focusMajorAxisOffset / majorRadius : 0.f;
}

float EllipticSpinController::GetMinorDiameterFromOffset(float majorD, float majorOffset) {
  const float half = std::abs(majorD) * 0.5f;
  const float square = half * half - majorOffset * majorOffset;
  return square > 0.f ? 2.f * std::sqrt(square) : 0.f;
}

void EllipticSpinController::ComputeEllipseParameters() {
  majorDiameter = std::abs(majorDiameter);
  minorDiameter = std::abs(minorDiameter);
  if (majorDiameter < minorDiameter) std::swap(majorDiameter, minorDiameter);
  majorRadius = majorDiameter * 0.5f;
  minorRadius = minorDiameter * 0.5f;
  focusMajorAxisOffset = std::sqrt(std::max(0.f, majorRadius * majorRadius - minorRadius * minorRadius));
}

float EllipticSpinController::EllipseAngularFactor(float inVal, float minIn, float maxIn) const {
  const float e = GetEccentricity();
  float d = std::fmod(std::abs(inVal), 360.f);
  if (d > 180.f) d -= 360.f;
  d = std::abs(d);
  return ((1.f - e) * (d - minIn) - (2.f - (1.f - e)) * (d - maxIn)) / (maxIn - minIn);
}

}  // namespace sky
