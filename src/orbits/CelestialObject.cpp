#include "orbits/CelestialObject.h"

#include <cmath>

#include "damage/ItemHealth.h"
#include "orbits/EllipticSpinController.h"
#include "orbits/NoChildDestroyer.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace sky {

void CelestialObject::Fields(FieldVisitor& v) {
  v("nameID", nameID);
  v("icon", icon);
  v("mass", mass);
  v("massVariance", massVariance);
  v("diameter", diameter);
  v("diameterVariance", diameterVariance);
  v("positionalOffset", positionalOffset);
  v("positionalOffsetVariance", positionalOffsetVariance);
  v("rotationalOffset", rotationalOffset);
  v("rotationalOffsetVariance", rotationalOffsetVariance);
  v("selfSpinPeriod", selfSpinPeriod);
  v("selfSpinAxis", selfSpinAxis);
  v("orbitalMajorDiameter", orbitalMajorDiameter);
  v("orbitalMajorDiameterVariance", orbitalMajorDiameterVariance);
  v("orbitalMinorDiameter", orbitalMinorDiameter);
  v("orbitalMinorDiameterVariance", orbitalMinorDiameterVariance);
  v("orbitalMajorAxisFocusOffset", orbitalMajorAxisFocusOffset);
  v("orbitalMajorAxisFocusOffsetVariance", orbitalMajorAxisFocusOffsetVariance);
  v("orbitalPeriod", orbitalPeriod);
  v("orbitalPeriodVariance", orbitalPeriodVariance);
  v("orbitalInclination", orbitalInclination);
  v("orbitalInclinationVariance", orbitalInclinationVariance);
  v("siblings", siblings);
  v("body", body);
  v("orbiteeIndex", orbiteeIndex);
  v("missileIndex", missileIndex);
}

CelestialObject::~CelestialObject() { ComponentList<CelestialObject>::Remove(this, slot); }
void CelestialObject::OnDestroy() { ComponentList<CelestialObject>::Remove(this, slot); }

// The draws happen in this order, each only for a positive half-width, so a seeded generator
// gives the same system every time.
void CelestialObject::Awake() {
  ComponentList<CelestialObject>::Add(this, slot);
  // Read back from a dump, the variances are drawn and the body stands where its orbit took it.
  if (Restoring()) return;
  mass = std::abs(IncludeVariance(mass, massVariance));
  diameter = std::abs(IncludeVariance(diameter, diameterVariance));
  positionalOffset = IncludeVariance(positionalOffset, positionalOffsetVariance);
  orbitalMajorDiameter = std::abs(IncludeVariance(orbitalMajorDiameter, orbitalMajorDiameterVariance));
  // May end up negative: PlaceOnOrbit then treats the minor diameter as not given.
  orbitalMinorDiameter = IncludeVariance(orbitalMinorDiameter, orbitalMinorDiameterVariance);
  orbitalMajorAxisFocusOffset = std::abs(
      IncludeVariance(orbitalMajorAxisFocusOffset, orbitalMajorAxisFocusOffsetVariance));
  orbitalPeriod = std::abs(IncludeVariance(orbitalPeriod, orbitalPeriodVariance));
  orbitalInclination = IncludeVariance(orbitalInclination, orbitalInclinationVariance);

  Object* self = GetObject();
  self->SetLocalPosition(positionalOffset);
  self->SetLocalRotation(Euler(rotationalOffset));
}

void CelestialObject::Start() {
  // Read back from a dump, the sphere spins and the siblings are on their orbit pivots already.
  if (Restoring()) return;
  InitializeBody();
  // By index: an attached sibling may be a body whose list grows meanwhile.
  for (std::size_t i = 0; i < siblings.size(); ++i) AttachSibling(siblings[i].Get());
}

std::string CelestialObject::GetNameID() const {
  if (!nameID.empty()) return nameID;
  return GetObject() ? GetObject()->name : std::string{};
}

void CelestialObject::SetMass(float ms) { mass = std::abs(ms); }

void CelestialObject::SetPositionalOffset(Vec3 pos) {
  positionalOffset = pos;
  if (Object* self = GetObject()) self->SetLocalPosition(pos);
}

void CelestialObject::SetRotationalOffset(Vec3 rot) {
  rotationalOffset = rot;
  if (Object* self = GetObject()) self->SetLocalRotation(Euler(rot));
}

void CelestialObject::InitializeBody() {
  Object* sphere = body.Get();
  if (!sphere) return;
  sphere->SetLocalScale(Vec3(diameter));
  sphere->SetLocalPosition(Vec3(0.f));
  auto* spin = sphere->AddComponent<SpinController>();
  spin->spinningItemObject = sphere;
  spin->rpm = selfSpinPeriod;
  spin->axis = selfSpinAxis;
  spin->relativeToLocalSpace = true;
}

void CelestialObject::AttachSibling(CelestialObject* co) {
  if (!co || !co->GetObject()) return;
  Object* self = GetObject();
  Scene* scene = self->GetScene();
  if (!scene) return;

  Object* pivot = scene->CreateObject("Orbitee " + co->GetNameID(), self);
  ++orbiteeIndex;
  pivot->SetActive(false);
  pivot->SetLocalPosition(Vec3(0.f));
  // R = Ry(x) * Rz(z) * Ry(y): turn by y about the vertical, tilt by z, turn by x about the vertical.
  const Vec3 inc = co->orbitalInclination;
  Quat r = QuatIdentity();
  r = r * Euler(0.f, inc.x, 0.f);
  r = r * Euler(0.f, 0.f, inc.z);
  r = r * Euler(0.f, inc.y, 0.f);
  pivot->SetLocalRotation(r);

  Object* orbiting = co->GetObject();
  orbiting->SetParent(pivot, true);
  orbiting->SetLocalPosition(Vec3(0.f));

  PlaceOnOrbit(pivot, co);
  pivot->AddComponent<NoChildDestroyer>();
  pivot->SetActive(true);
}

void CelestialObject::DubOrbit(const CelestialObject* source) {
  if (!source) return;
  orbitalMajorDiameter = source->orbitalMajorDiameter;
  orbitalMinorDiameter = source->orbitalMinorDiameter;
  orbitalMajorAxisFocusOffset = source->orbitalMajorAxisFocusOffset;
  orbitalPeriod = source->orbitalPeriod;
  orbitalInclination = source->orbitalInclination;
}

float CelestialObject::IncludeVariance(float mn, float vr) { return vr > 0.f ? mn + Random::Change(vr) : mn; }

Vec3 CelestialObject::IncludeVariance(Vec3 mn, Vec3 vr) {
  return {IncludeVariance(mn.x, vr.x), IncludeVariance(mn.y, vr.y), IncludeVariance(mn.z, vr.z)};
}

void CelestialObject::PlaceOnOrbit(Object* ap, CelestialObject* co) {
  if (!ap || !co) return;
  auto* orbit = ap->AddComponent<EllipticSpinController>();
  if (!orbit) return;
  orbit->spinningItemObject = co->GetObject();
  const float major = co->orbitalMajorDiameter;
  float minor = major;  // a circle unless the minor diameter or the focus offset says otherwise
  if (co->orbitalMinorDiameter > 0.f) {
    minor = co->orbitalMinorDiameter;
  } else if (co->orbitalMajorAxisFocusOffset > 0.f) {
    minor = EllipticSpinController::GetMinorDiameterFromOffset(major, co->orbitalMajorAxisFocusOffset);
  }
  orbit->majorDiameter = major;
  orbit->minorDiameter = minor;
  orbit->ComputeEllipseParameters();
  orbit->rpm = co->orbitalPeriod;
  orbit->SetEnabled(true);
}

bool CelestialObject::IsDestroyed() const {
  // A set reference that reads empty: the sphere was destroyed.
  if (!body) return body.GetRefHandle() != Handle{};
  const ItemHealth* health = bodyHealth.Of(body.Get());
  return health && health->deathInAction;
}

}  // namespace sky
