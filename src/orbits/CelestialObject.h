#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "orbits/SpinController.h"
#include "platform/CachedComponent.h"
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;
class ItemHealth;
class Texture;

// A celestial body: host star, planet, moon or satellite. On creation it applies its random
// variances once; at its first frame it sizes and spins its visible sphere and puts every body of
// its sibling list on an elliptic orbit round itself, each carried by an orbit pivot
// ("Orbitee <name>") below this object.
class CelestialObject : public Component {
  SKY_COMPONENT(CelestialObject)
 private:
  // First, where it fills what the base leaves before the eight-byte fields.
  ComponentList<CelestialObject>::Slot slot;

 public:
  std::string nameID;  // display name; empty: the object's name
  Ref<Texture> icon;
  float mass = 100.f;
  float massVariance = 0.f;  // half-width of the change on creation
  float diameter = 1.f;      // scene units, of the visible sphere
  float diameterVariance = 0.f;
  Vec3 positionalOffset{0.f};  // local position, scene units
  Vec3 positionalOffsetVariance{0.f};
  Vec3 rotationalOffset{0.f};          // local rotation, Euler degrees
  Vec3 rotationalOffsetVariance{0.f};  // kept for the scene; nothing reads it
  float selfSpinPeriod = 1.f;          // self-spin speed, revolutions per minute
  SpinController::Axis selfSpinAxis = SpinController::Axis::Y;
  float orbitalMajorDiameter = 0.f;  // scene units
  float orbitalMajorDiameterVariance = 0.f;
  float orbitalMinorDiameter = 0.f;  // scene units; <= 0: derived from the focus offset
  float orbitalMinorDiameterVariance = 0.f;
  float orbitalMajorAxisFocusOffset = 0.f;  // centre to focus, scene units
  float orbitalMajorAxisFocusOffsetVariance = 0.f;
  float orbitalPeriod = 1.f;  // orbital speed, revolutions per minute; sign = direction
  float orbitalPeriodVariance = 0.f;
  Vec3 orbitalInclination{0.f};  // degrees: x, y about the vertical, z the tilt
  Vec3 orbitalInclinationVariance{0.f};
  std::vector<Ref<CelestialObject>> siblings;  // put on orbits round this body at the first frame
  Ref<Object> body;                            // the visible sphere, sized and spun at the first frame
  int orbiteeIndex = 0;                        // orbit pivots made so far
  int missileIndex = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  ~CelestialObject() override;
  void Start() override;

  void SetNameID(std::string val) { nameID = std::move(val); }
  std::string GetNameID() const;
  void SetIcon(Ref<Texture> val) { icon = val; }
  Ref<Texture> GetIcon() const { return icon; }
  void SetMass(float ms);
  float GetMass() const { return mass; }
  void SetDiameter(float val) { diameter = val; }
  float GetDiameter() const { return diameter; }
  void SetPositionalOffset(Vec3 pos);
  Vec3 GetPositionalOffset() const { return positionalOffset; }
  void SetRotationalOffset(Vec3 rot);
  Vec3 GetRotationalOffset() const { return rotationalOffset; }
  void SetSelfSpinPeriod(float val) { selfSpinPeriod = val; }
  float GetSelfSpinPeriod() const { return selfSpinPeriod; }
  void SetSelfSpinAxis(SpinController::Axis ax) { selfSpinAxis = ax; }
  SpinController::Axis GetSelfSpinAxis() const { return selfSpinAxis; }
  void SetOrbitalMajorDiameter(float val) { orbitalMajorDiameter = val; }
  float GetOrbitalMajorDiameter() const { return orbitalMajorDiameter; }
  void SetOrbitalMinorDiameter(float val) { orbitalMinorDiameter = val; }
  float GetOrbitalMinorDiameter() const { return orbitalMinorDiameter; }
  void SetOrbitalMajorAxisFocusOffset(float val) { orbitalMajorAxisFocusOffset = val; }
  float GetOrbitalMajorAxisFocusOffset() const { return orbitalMajorAxisFocusOffset; }
  void SetOrbitalPeriod(float val) { orbitalPeriod = val; }
  float GetOrbitalPeriod() const { return orbitalPeriod; }
  void SetOrbitalInclination(Vec3 inc) { orbitalInclination = inc; }
  Vec3 GetOrbitalInclination() const { return orbitalInclination; }
  void SetBody(Object* go) { body = go; }
  void AddSibling(CelestialObject* co) { siblings.emplace_back(co); }
  int GetSiblingCount() const { return static_cast<int>(siblings.size()); }

  // Whether the body has died: its sphere is gone, or its death (effects, wreck) is under way. What orbits it orbits on; the body itself no longer counts as one to look at.
  bool IsDestroyed() const;

  // Puts `co` on an orbit round this body now.
  void AttachSibling(CelestialObject* co);
  // Takes the orbit (diameters, focus offset, speed, orientation) of `source`, not its variances.
  void DubOrbit(const CelestialObject* source);

  void InitializeBody();
  static float IncludeVariance(float mn, float vr);
  static Vec3 IncludeVariance(Vec3 mn, Vec3 vr);
  void PlaceOnOrbit(Object* ap, CelestialObject* co);

  // The live ones, for passes that visit every one (paths, labels).
  static const std::vector<CelestialObject*>& All() { return ComponentList<CelestialObject>::All(); }
  ComponentList<CelestialObject>::Slot& SlotOf() { return slot; }

 private:
  // Asked of every body every frame (labels, paths).
  CachedComponent<const ItemHealth> bodyHealth;
};

}  // namespace sky
