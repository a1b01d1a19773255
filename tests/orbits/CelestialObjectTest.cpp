/*
 * Checks how a celestial body takes its values from a template, draws its variances and hangs
 * siblings on orbits. Template fields are filled in before instantiating, because the draws happen
 * at creation. A body given to AddSibling waits for the next frame, while AttachSibling acts at
 * once; either way a pivot with an EllipticSpinController appears under the host and the body
 * moves below it. From there the tests read the orbit through the body's parent. Random state is
 * global, so the variance test seeds it before each run.
 */
#include <cmath>
#include <string>
#include <vector>

#include "damage/ItemHealth.h"
#include "orbits/NoChildDestroyer.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "support/GalaxyTestFixture.h"

namespace sky {
namespace {

class Celestial : public test::GalaxyFixture {
 protected:
  // A body made from a template so its scene values are in place when it comes into being.
  CelestialObject* FromTemplate(const std::function<void(CelestialObject&)>& setUp, Object* parent = nullptr) {
    Object* tpl = scene->CreateTemplate("Body");
    auto* co = tpl->AddComponent<CelestialObject>();
    // setUp has to run on the template: fields changed on the finished copy would come too late
    // for the draws.
    setUp(*co);
    Object* copy = scene->Instantiate(*tpl, parent);
    return copy->GetComponent<CelestialObject>();
  }
  // Central body `host` with `co` as its one sibling, attached at the next frame.
  CelestialObject* Host() {
    Object* o = scene->CreateObject("Host");
    return o->AddComponent<CelestialObject>();
  }
  // The orbit lives on the pivot, which is the body's parent once attached. Null means there is no
  // parent, or the parent carries no orbit.
  static EllipticSpinController* OrbitOf(const CelestialObject* co) {
    Object* pivot = co->GetObject()->Parent();
    return pivot ? pivot->GetComponent<EllipticSpinController>() : nullptr;
  }
};

TEST_F(Celestial, VariancesAreDrawnOnceInTheirOrderAndOnlyWhenPositive) {
  // Most variances differ in size, so draws taken in another order would give other values. The
  // zeros must be skipped without using up a random number.
  auto setUp = [](CelestialObject& c) {
    c.mass = 100.f;
    c.massVariance = 10.f;
    c.diameter = 3.f;
    c.diameterVariance = 0.f;  // no draw
    c.positionalOffset = Vec3(1, 2, 3);
    c.positionalOffsetVariance = Vec3(0.5f, 0.f, 2.f);  // y draws nothing
    c.rotationalOffset = Vec3(0, 45, 0);
    c.rotationalOffsetVariance = Vec3(30.f);  // read by nothing
    c.orbitalMajorDiameter = 20.f;
    c.orbitalMajorDiameterVariance = 4.f;
    c.orbitalMinorDiameter = 1.f;
    c.orbitalMinorDiameterVariance = 8.f;
    c.orbitalMajorAxisFocusOffset = 2.f;
    c.orbitalMajorAxisFocusOffsetVariance = 1.f;
    c.orbitalPeriod = 3.f;
    c.orbitalPeriodVariance = 0.5f;
    c.orbitalInclination = Vec3(10, 20, 30);
    c.orbitalInclinationVariance = Vec3(5.f, 0.f, 1.f);
  };
  Random::Seed(77);
  CelestialObject* co = FromTemplate(setUp);

  // The same draws by hand, in the documented order.
  Random::Seed(77);
  const float mass = std::abs(100.f + Random::Change(10.f));
  // Initialisers within one declaration run left to right, so px takes its draw before pz.
  const float px = 1.f + Random::Change(0.5f), pz = 3.f + Random::Change(2.f);
  const float major = std::abs(20.f + Random::Change(4.f));
  // No std::abs here, unlike the mass, major diameter, focus offset and period: a minor diameter
  // drawn below zero must keep its sign.
  const float minor = 1.f + Random::Change(8.f);
  const float offset = std::abs(2.f + Random::Change(1.f));
  const float period = std::abs(3.f + Random::Change(0.5f));
  const float ix = 10.f + Random::Change(5.f), iz = 30.f + Random::Change(1.f);
  // Raw bits taken after the last draw mark where the sequence stands; one draw too many or too
  // few would shift them.
  const std::uint32_t next = Random::Bits();

  EXPECT_FLOAT_EQ(co->GetMass(), mass);
  EXPECT_FLOAT_EQ(co->GetDiameter(), 3.f);
  EXPECT_EQ(co->GetPositionalOffset(), Vec3(px, 2.f, pz));
  EXPECT_EQ(co->GetObject()->LocalPosition(), Vec3(px, 2.f, pz));
  EXPECT_EQ(co->GetRotationalOffset(), Vec3(0, 45, 0));
  // Rotations are compared by angle, since rounding, and q and -q meaning the same turn, rule out
  // an exact match.
  EXPECT_LT(Angle(co->GetObject()->LocalRotation(), Euler(0, 45, 0)), 1e-3f);
  EXPECT_FLOAT_EQ(co->GetOrbitalMajorDiameter(), major);
  EXPECT_FLOAT_EQ(co->GetOrbitalMinorDiameter(), minor);
  EXPECT_FLOAT_EQ(co->GetOrbitalMajorAxisFocusOffset(), offset);
  EXPECT_FLOAT_EQ(co->GetOrbitalPeriod(), period);
  EXPECT_EQ(co->GetOrbitalInclination(), Vec3(ix, 20.f, iz));

  // Exactly those draws were made: the generator continues where the hand-made sequence ended.
  Random::Seed(77);
  // The first body cannot serve for this check, as the generator was reseeded after it; a second
  // one makes the same draws and the generator is read right behind it.
  CelestialObject* again = FromTemplate(setUp);
  EXPECT_FLOAT_EQ(again->GetMass(), mass);
  EXPECT_EQ(Random::Bits(), next);
}

TEST_F(Celestial, TemplateValuesShapeTheOrbit) {
  // The first six numbers go into the template; the last four are what the sphere and the orbit
  // must show.
  struct Case {
    const char* what;
    float diameter, major, minor, minorVariance, offset, period;
    float shownDiameter, orbitMajor, orbitMinor, orbitRpm;
  };
  // A minor diameter not above zero is derived from the major one and the focus offset: 10 and 3
  // give 2 * sqrt(25 - 9) = 8, while an offset of 6 against a radius of 5 gives 0. Without an
  // offset the result is the major itself, a circle. The period value reaches the orbit as its
  // RPM, so 2 in is 2 out.
  const std::vector<Case> cases = {
      {"negative diameter and period turn positive", -2, 10, 6, 0, 0, -5, 2, 10, 6, 5},
      {"minor from the focus offset", 1, 10, 0, 0, 3, 1, 1, 10, 8, 1},
      {"negative minor and no offset: a circle", 1, 10, -3, 0, 0, 1, 1, 10, 10, 1},
      {"minor still below 0 after its variance: a circle", 1, 12, -5, 1, 0, 1, 1, 12, 12, 1},
      {"offset beyond half the major: a flat, finite orbit", 1, 10, 0, 0, 6, 2, 1, 10, 0, 2},
      {"major 0: rests at the focus", 1, 0, 0, 0, 0, 0, 1, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CelestialObject* host = Host();
    CelestialObject* co = FromTemplate([&](CelestialObject& c) {
      c.diameter = k.diameter;
      c.orbitalMajorDiameter = k.major;
      c.orbitalMinorDiameter = k.minor;
      c.orbitalMinorDiameterVariance = k.minorVariance;
      c.orbitalMajorAxisFocusOffset = k.offset;
      c.orbitalPeriod = k.period;
    });
    Object* sphere = scene->CreateObject("Sphere", co->GetObject());
    // The sphere has to be known before the first frame, which is when its scale is taken from the
    // diameter.
    co->SetBody(sphere);
    host->AddSibling(co);
    Frames(1);  // both first frames: sphere sized, sibling attached
    EXPECT_EQ(sphere->LocalScale(), Vec3(k.shownDiameter));
    EllipticSpinController* orbit = OrbitOf(co);
    ASSERT_NE(orbit, nullptr);
    EXPECT_FLOAT_EQ(orbit->GetMajorDiameter(), k.orbitMajor);
    // This value may come out of a square root, hence the tolerance.
    EXPECT_NEAR(orbit->GetMinorDiameter(), k.orbitMinor, 1e-4f);
    EXPECT_FLOAT_EQ(orbit->GetRPM(), k.orbitRpm);
    EXPECT_EQ(orbit->GetAngularOffset(), 0.f);  // every orbit starts at its periapsis
    // Two seconds of motion; ASSERT ends the test at the first bad frame instead of repeating the
    // failure 120 times.
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      ASSERT_TRUE(Finite(co->GetObject()->Position()));
      ASSERT_TRUE(Finite(co->GetObject()->Rotation()));
    }
    if (k.orbitMajor == 0.f) {
      EXPECT_EQ(co->GetObject()->LocalPosition(), Vec3(0.f));
    }
    // Pivot, body and sphere hang below the host and go with it; the extra frame lets the removal
    // go through before the next case.
    Scene::Destroy(host->GetObject());
    Frames(1);
  }
}

TEST_F(Celestial, AttachSiblingBuildsANamedPivotHoldingOnlyTheBody) {
  struct Case {
    const char* objectName;
    const char* nameID;
    const char* pivotName;
  };
  // The same object name twice: an empty name ID falls back to it, a set one wins.
  for (const Case& k : std::vector<Case>{{"moon-7", "", "Orbitee moon-7"}, {"moon-7", "Phobos", "Orbitee Phobos"}}) {
    SCOPED_TRACE(k.pivotName);
    CelestialObject* host = Host();
    // Host and moon start away from the origin, so the zero local position expected of the moon
    // has to be written by the attaching.
    host->GetObject()->SetPosition(Vec3(5, 0, 0));
    Object* moonObject = scene->CreateObject(k.objectName);
    moonObject->SetPosition(Vec3(-3, 4, 1));
    auto* moon = moonObject->AddComponent<CelestialObject>();
    moon->SetNameID(k.nameID);
    EXPECT_EQ(moon->GetNameID(), k.nameID[0] ? k.nameID : k.objectName);

    // Called directly, this builds the pivot at once, without waiting for a frame.
    host->AttachSibling(moon);
    ASSERT_EQ(host->GetObject()->ChildCount(), 1u);
    Object* pivot = host->GetObject()->Child(0);
    EXPECT_EQ(pivot->name, k.pivotName);
    EXPECT_TRUE(pivot->ActiveSelf());
    EXPECT_EQ(pivot->LocalPosition(), Vec3(0.f));
    ASSERT_EQ(pivot->ChildCount(), 1u);
    EXPECT_EQ(pivot->Child(0), moonObject);
    EXPECT_EQ(moonObject->LocalPosition(), Vec3(0.f));
    EXPECT_NE(pivot->GetComponent<EllipticSpinController>(), nullptr);
    EXPECT_NE(pivot->GetComponent<NoChildDestroyer>(), nullptr);
    EXPECT_EQ(pivot->GetComponent<EllipticSpinController>()->GetSpinningItem(), moonObject);
    EXPECT_EQ(host->orbiteeIndex, 1);
    Scene::Destroy(host->GetObject());
    Frames(1);
  }
  // A missing sibling is skipped.
  CelestialObject* host = Host();
  host->AttachSibling(nullptr);
  EXPECT_EQ(host->GetObject()->ChildCount(), 0u);
  // The index counts attachments, so a skipped null must not raise it.
  EXPECT_EQ(host->orbiteeIndex, 0);
}

// R = Ry(x) * Rz(z) * Ry(y): the periapsis direction (+X of the pivot) and the orbit's normal
// (+Y) end up where those three turns, applied y first, put them.
TEST_F(Celestial, PivotOrientationAppliesTheThreeAnglesInOrder) {
  struct Case {
    Vec3 inclination;
    Vec3 periapsis, normal;  // world directions
  };
  const Vec3 x90 = AngleAxis(90.f, VecUp) * VecRight;  // +X turned by 90 degrees about Y
  // Take {90, 0, 90}: the tilt about Z carries +X to +Y, where the turn about Y leaves it, so the
  // periapsis points up and the normal ends at +Z. With {0, 90, 90} the turn about Y comes first:
  // +X goes to -Z, which the tilt leaves alone, and the normal ends at -X. An implementation with
  // the two swapped fails on both rows.
  const std::vector<Case> cases = {
      {{0, 0, 0}, VecRight, VecUp},
      {{90, 0, 0}, x90, VecUp},
      {{0, 90, 0}, x90, VecUp},
      {{0, 0, 90}, AngleAxis(90.f, VecForward) * VecRight, AngleAxis(90.f, VecForward) * VecUp},
      // x turns after the tilt, y before it: the two differ once z is set.
      {{90, 0, 90},
       AngleAxis(90.f, VecUp) * (AngleAxis(90.f, VecForward) * VecRight),
       AngleAxis(90.f, VecUp) * (AngleAxis(90.f, VecForward) * VecUp)},
      {{0, 90, 90}, AngleAxis(90.f, VecForward) * x90, AngleAxis(90.f, VecForward) * VecUp},
      {{30, 50, 20},
       AngleAxis(30.f, VecUp) * (AngleAxis(20.f, VecForward) * (AngleAxis(50.f, VecUp) * VecRight)),
       AngleAxis(30.f, VecUp) * (AngleAxis(20.f, VecForward) * VecUp)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.inclination.x << "," << k.inclination.y << "," << k.inclination.z);
    CelestialObject* host = Host();
    auto* co = scene->CreateObject("planet")->AddComponent<CelestialObject>();
    // The inclination is set before attaching and the pivot is read with no frame between, so
    // AttachSibling itself has to apply the orientation.
    co->SetOrbitalInclination(k.inclination);
    host->AttachSibling(co);
    Object* pivot = co->GetObject()->Parent();
    // Comparing turned axes checks the combined rotation without depending on the sign of the
    // quaternion.
    EXPECT_LT(glm::distance(pivot->TransformDirection(VecRight), k.periapsis), 1e-5f);
    EXPECT_LT(glm::distance(pivot->TransformDirection(VecUp), k.normal), 1e-5f);
    Scene::Destroy(host->GetObject());
    Frames(1);
  }
}

TEST_F(Celestial, FirstFrameSizesAndSpinsTheSphereAndAttachesEverySibling) {
  Object* galaxy = scene->Instantiate(*MakeGalaxyTemplate());
  // A single frame has to attach both levels, the planets to the sun and the moon to its planet;
  // otherwise the nested path below finds nothing.
  Frames(1);
  Object* sun = galaxy->Find("Sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->Find("Sphere")->LocalScale(), Vec3(4.f));
  auto* spin = sun->Find("Sphere")->GetComponent<SpinController>();
  ASSERT_NE(spin, nullptr);
  EXPECT_FLOAT_EQ(spin->GetRPM(), 1.f);
  EXPECT_EQ(spin->GetSpinningAxis(), SpinController::Axis::Y);
  EXPECT_TRUE(spin->IsRelativeToLocalSpace());
  EXPECT_EQ(spin->GetSpinningItem(), sun->Find("Sphere"));
  // galaxy -> host -> pivot -> planet -> pivot -> moon
  Object* luna = sun->Find("Orbitee Terra/Terra/Orbitee Luna/Luna");
  ASSERT_NE(luna, nullptr);
  EXPECT_NE(sun->Find("Orbitee Ares Prime/Ares"), nullptr);
  // Two planets; the moon counts on Terra's own index.
  EXPECT_EQ(sun->GetComponent<CelestialObject>()->orbiteeIndex, 2);
  // Siblings' orbits are not scaled by the host's diameter.
  EXPECT_EQ(sun->LocalScale(), Vec3(1.f));

  Frames(60);
  // Subtracting Terra's position removes the planet's own travel and leaves the moon's orbit,
  // whose radius is 6 / 2 = 3.
  const Vec3 lunaAroundTerra = luna->Position() - galaxy->Find("Sun/Orbitee Terra/Terra")->Position();
  EXPECT_GT(glm::length(lunaAroundTerra), 0.f);
  EXPECT_LE(glm::length(lunaAroundTerra), 6.f * 0.5f + 1e-4f);  // a circle of diameter 6

  // A body without a sphere still attaches its siblings and spins nothing.
  CelestialObject* host = Host();
  host->AddSibling(scene->CreateObject("bare")->AddComponent<CelestialObject>());
  // A null among the siblings gets no pivot: two additions, one child.
  host->AddSibling(nullptr);
  Frames(1);
  EXPECT_EQ(host->GetObject()->ChildCount(), 1u);
  // The pivot does carry an EllipticSpinController, which a search for SpinController must not
  // match.
  EXPECT_EQ(host->GetObject()->GetComponentInChildren<SpinController>(), nullptr);
}

TEST_F(Celestial, AccessorsKeepTheirOwnRules) {
  auto* a = scene->CreateObject("a")->AddComponent<CelestialObject>();
  a->SetMass(-4.f);
  EXPECT_EQ(a->GetMass(), 4.f);
  a->SetDiameter(-4.f);
  EXPECT_EQ(a->GetDiameter(), -4.f);  // only creation takes the absolute value
  a->SetPositionalOffset(Vec3(1, 2, 3));
  EXPECT_EQ(a->GetObject()->LocalPosition(), Vec3(1, 2, 3));
  a->SetRotationalOffset(Vec3(0, 90, 0));
  // A yaw of 90 degrees carries forward from +Z to +X.
  EXPECT_LT(glm::distance(a->GetObject()->Forward(), Vec3(1, 0, 0)), 1e-5f);

  auto* b = scene->CreateObject("b")->AddComponent<CelestialObject>();
  b->orbitalMajorDiameter = 30.f;
  b->orbitalMinorDiameter = 20.f;
  b->orbitalMajorAxisFocusOffset = 4.f;
  // DubOrbit must copy this with its sign, although creation would turn it positive.
  b->orbitalPeriod = -2.f;
  b->orbitalInclination = Vec3(1, 2, 3);
  b->orbitalPeriodVariance = 9.f;
  a->DubOrbit(b);
  EXPECT_EQ(a->GetOrbitalMajorDiameter(), 30.f);
  EXPECT_EQ(a->GetOrbitalMinorDiameter(), 20.f);
  EXPECT_EQ(a->GetOrbitalMajorAxisFocusOffset(), 4.f);
  EXPECT_EQ(a->GetOrbitalPeriod(), -2.f);
  EXPECT_EQ(a->GetOrbitalInclination(), Vec3(1, 2, 3));
  EXPECT_EQ(a->orbitalPeriodVariance, 0.f);  // variances stay
  a->AddSibling(b);
  a->AddSibling(b);
  // The list does not filter duplicates, so b counts twice.
  EXPECT_EQ(a->GetSiblingCount(), 2);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Asked every frame, the answer keeps what it looked up; it must still follow a health added to
// the body after the first question, a body swapped for another and a body destroyed.
TEST_F(Celestial, IsDestroyedFollowsTheBodysHealthAndTheBodyItself) {
  CelestialObject* co = Host();
  Object* sphere = scene->CreateObject("Body", co->GetObject());
  co->SetBody(sphere);
  // Without an ItemHealth the answer is no, and that must not be remembered as final.
  EXPECT_FALSE(co->IsDestroyed());
  auto* health = sphere->AddComponent<ItemHealth>();
  // Immortality is cleared because the damage has to count: 20 against a health of 10.
  health->immortal = false;
  health->SetHealth(10.f, true);
  EXPECT_FALSE(co->IsDestroyed());
  health->ApplyDamage(20.f, "", false, false);
  EXPECT_TRUE(co->IsDestroyed());  // dying: its death is under way
  Object* other = scene->CreateObject("Other Body", co->GetObject());
  co->SetBody(other);
  // The old body is still dying, so a kept reference to its health would answer yes here.
  EXPECT_FALSE(co->IsDestroyed());
  // DestroyImmediate removes the body at once, so the next question meets an emptied reference,
  // not a body without health.
  scene->DestroyImmediate(other);
  EXPECT_TRUE(co->IsDestroyed());  // the set sphere reads empty
}

}  // namespace
}  // namespace sky
