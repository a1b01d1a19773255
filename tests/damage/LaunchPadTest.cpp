/*
 * Builds a launch pad in a scene, runs frames, fires it and reads back the pad's fields and the
 * scene's objects. Pad fills in the controller, missile templates and warheads before the first
 * frame, because that frame gives missileIndex and missilesLeft their starting values. Each test
 * therefore runs a frame before it fires or mounts. The failure tests compare object counts from
 * before and after, so a half-built missile would show up. Destruction is delayed, so checks on
 * what is gone come after a further frame.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemContactDamager.h"
#include "damage/LaunchPad.h"
#include "damage/Missile.h"
#include "orbits/CelestialObject.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "support/MissileTestFixture.h"

namespace sky {
namespace {

// Opens the pad's steps to the tests, as a subclass may.
class OpenLaunchPad : public LaunchPad {
  SKY_COMPONENT(OpenLaunchPad)
 public:
  // Mounts without the launch that Fire adds. False means no missile was mounted, and an index of
  // -1 asks for a random warhead.
  bool MountWith(std::int32_t warheadIndex) { return Mount(warheadIndex); }
};

class LaunchPads : public test::MissileFixture {
 protected:
  // The pad stands away from the origin with a rotation of its own, so a missile left at a default
  // pose would fail the pose checks. A null in either list still becomes an entry and counts
  // towards the list's size, which the missing-template cases rely on.
  OpenLaunchPad* Pad(std::vector<Missile*> templates, std::vector<Object*> warheads) {
    Object* o = scene->CreateObject("Launch Pad");
    o->SetPositionAndRotation({10.f, 20.f, -3000.f}, Euler(0.f, 30.f, 0.f));
    auto* pad = o->AddComponent<OpenLaunchPad>();
    pad->universeManager = um;
    for (Missile* t : templates) pad->missileTemplates.emplace_back(t);
    for (Object* w : warheads) pad->warheads.emplace_back(w);
    return pad;
  }
  // An object waiting to be destroyed adds nothing itself, but its children are still visited and
  // judged by their own flags. A root with two children, one of them pending, counts as 2.
  static std::size_t Count(const Object& o) {
    std::size_t n = o.IsDestroyPending() ? 0 : 1;
    for (const auto& c : o.Children()) n += Count(*c);
    return n;
  }
  std::size_t ObjectCount() const {
    std::size_t n = 0;
    for (const auto& r : scene->Roots()) n += Count(*r);
    return n;
  }
};

TEST_F(LaunchPads, FireMountsUnderTheFocusAtThePadsPoseArmedAndLaunched) {
  CelestialObject* sun = FocusGalaxy();
  ASSERT_NE(sun, nullptr);
  Missile* tpl = MissileTemplate("Hornet", [](Missile& m) { m.settings.initialSpeed = 250.f; });
  OpenLaunchPad* pad = Pad({tpl}, {Warhead("Pad Warhead")});
  pad->warheadScale = 6.f;
  Frames(1);
  ASSERT_EQ(pad->missileIndex, 0);

  pad->Fire();
  Missile* m = pad->missile.Get();
  ASSERT_NE(m, nullptr);
  Object* o = m->GetObject();
  EXPECT_EQ(o->name, "Hornet");
  EXPECT_EQ(o->Parent(), sun->GetObject());
  EXPECT_NEAR(glm::length(o->Position() - pad->GetObject()->Position()), 0.f, 1e-3f);
  // A quaternion and its negative describe the same rotation, so the dot product may come out as 1
  // or -1 and only its size is compared.
  EXPECT_NEAR(std::abs(glm::dot(o->Rotation(), pad->GetObject()->Rotation())), 1.f, 1e-5f);
  // Armed: the pad's warhead at the loading point, the pad's damage, exhaust on, flying.
  ASSERT_TRUE(m->warhead);
  EXPECT_EQ(m->warhead->name, "Pad Warhead");
  EXPECT_EQ(m->warhead->Parent(), m->warheadLoadingPoint.Get());
  EXPECT_EQ(m->warhead->LocalScale(), Vec3(6.f));
  // Nothing in this test or in Pad sets a damage, so 100 is what the pad hands over by default.
  // MissileTest shows a missile spawned from an unchanged template starting at 7.
  EXPECT_FLOAT_EQ(m->itemContactDamager->damage, 100.f);
  EXPECT_NE(m->warheadLoadingPoint->GetComponent<SpinController>(), nullptr);
  EXPECT_TRUE(m->settings.rocketNozzles[0]->IsPlaying());
  EXPECT_EQ(m->launchingCO.Get(), sun);
  EXPECT_FLOAT_EQ(m->speed, 250.f);
  EXPECT_FALSE(m->missileSpinController->IsStopped());
  Frames(1);
  EXPECT_EQ(CountNamed("Dummy Warhead"), 0) << "the template's own warhead was replaced and destroyed";
  EXPECT_EQ(CountNamed("Pad Warhead"), 1);

  // A second shot leaves the first flying on its own.
  pad->Fire();
  EXPECT_NE(pad->missile.Get(), m);
  Frames(1);
  EXPECT_EQ(CountNamed("Hornet"), 2);
}

TEST_F(LaunchPads, WithoutWhatAMissileNeedsFireLeavesNothingBehind) {
  ASSERT_NE(FocusGalaxy(), nullptr);
  Missile* tpl = MissileTemplate("Hornet");
  Object* warhead = Warhead("Pad Warhead");
  struct Case {
    const char* name;
    std::vector<Missile*> templates;
    std::vector<Object*> warheads;
    bool controller;
    std::int32_t index;  // missileIndex after the first frame
  };
  // Each row lacks one thing. An empty template list gives index -1, while a list with one null
  // entry still gives 0, so the index follows the size of the list and not what the entry holds.
  const Case cases[] = {
      {"no warheads", {tpl}, {}, true, 0},
      {"no missile templates", {}, {warhead}, true, -1},
      {"missile template missing", {nullptr}, {warhead}, true, 0},
      {"warhead template missing", {tpl}, {nullptr}, true, 0},
      {"no controller", {tpl}, {warhead}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLaunchPad* pad = Pad(c.templates, c.warheads);
    if (!c.controller) pad->universeManager = nullptr;
    Frames(1);
    EXPECT_EQ(pad->missileIndex, c.index);
    const std::size_t before = ObjectCount();
    pad->Fire();
    EXPECT_FALSE(pad->MountWith(0));
    // With one entry the step from 0 wraps back to 0, and with none the index stays at -1, so the
    // expected index is the same as before the call.
    pad->ProceedToNextMissile();
    EXPECT_EQ(pad->missileIndex, c.index);
    Frames(1);
    EXPECT_FALSE(pad->missile);
    EXPECT_EQ(ObjectCount(), before) << "no missile or warhead left over";
    Scene::Destroy(pad->GetObject());
    Frames(1);
  }
}

TEST_F(LaunchPads, WithNoBodyInFocusMountFailsAndFireStops) {
  // Without a galaxy, and with a galaxy that has no bodies to focus.
  for (bool emptyGalaxy : {false, true}) {
    SCOPED_TRACE(emptyGalaxy ? "empty galaxy" : "no galaxy");
    // Replacing the scene destroys everything the last one held, including the component um
    // pointed to, so um has to be assigned again before it is used.
    scene = std::make_unique<Scene>();
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    Frames(1);
    if (emptyGalaxy) {
      Object* galaxy = scene->CreateTemplate("Empty Galaxy");
      um->ApplyGalaxyManager(galaxy->AddComponent<GalaxyManager>());
    }
    ASSERT_EQ(um->GetCurrentCO(), nullptr);
    OpenLaunchPad* pad = Pad({MissileTemplate("Hornet")}, {Warhead("Pad Warhead")});
    Frames(1);
    const std::size_t before = ObjectCount();
    EXPECT_FALSE(pad->MountWith(-1));
    pad->Fire();
    Frames(1);
    EXPECT_FALSE(pad->missile);
    EXPECT_EQ(CountNamed("Hornet"), 0);
    EXPECT_EQ(ObjectCount(), before);
  }
}

TEST_F(LaunchPads, WarheadIndexWrapsAndMinusOneDrawsAtRandom) {
  ASSERT_NE(FocusGalaxy(), nullptr);
  OpenLaunchPad* pad = Pad({MissileTemplate("Hornet")},
                           {Warhead("Warhead A"), Warhead("Warhead B"), Warhead("Warhead C")});
  Frames(1);
  struct Case {
    std::int32_t index;
    const char* loaded;
  };
  // Three warheads bring the index into the range 0 to 2: 4 becomes 4 - 3 = 1 and -2 becomes -2 +
  // 3 = 1, both Warhead B. By the same rule -1 would be Warhead C, but that value is taken by the
  // random draw.
  for (const Case& c : {Case{0, "Warhead A"}, Case{2, "Warhead C"}, Case{4, "Warhead B"}, Case{-2, "Warhead B"}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(pad->MountWith(c.index));
    EXPECT_EQ(pad->missile->warhead->name, c.loaded);
    EXPECT_FALSE(pad->missile->launchingCO) << "mounting alone does not launch";
  }
  std::vector<std::string> seen;
  // If the draws are even, 60 of them miss a given warhead with a chance of (2/3)^60, about 3 in
  // 100 billion, so bad luck will hardly fail this test.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(pad->MountWith(-1));
    std::string name = pad->missile->warhead->name;
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
  }
  EXPECT_EQ(seen.size(), 3u) << "every warhead turns up";
}

TEST_F(LaunchPads, NextMissileCyclesTypesAndShowsTheirIcons) {
  ASSERT_NE(FocusGalaxy(), nullptr);
  Texture iconA("A", 1, 1), iconC("C", 1, 1), keep("Shown", 1, 1);
  Missile* a = MissileTemplate("Hornet", [&](Missile& m) { m.settings.icon = &iconA; });
  Missile* b = MissileTemplate("Wasp");  // no icon: the holder keeps its picture
  Missile* c = MissileTemplate("Lancer", [&](Missile& m) { m.settings.icon = &iconC; });
  OpenLaunchPad* pad = Pad({a, b, c}, {Warhead("Pad Warhead")});
  auto* holder = scene->CreateObject("Icon")->AddComponent<Image>();
  holder->sprite = &keep;
  // Attached before the first frame, so the pad's start-up already has a holder in which it could
  // wrongly show Hornet's icon.
  pad->missleIconHolder = holder;
  Frames(1);
  EXPECT_EQ(pad->missileIndex, 0);
  EXPECT_EQ(holder->sprite.Get(), &keep) << "no icon is shown before the first change";
  struct Step {
    std::int32_t index;
    Texture* icon;
    const char* fired;
  };
  // From index 0 the steps go to 1, then 2, then wrap to 0. Wasp has no icon, so the holder keeps
  // whatever was shown last: the initial picture on the first pass, and Hornet's icon on the
  // second.
  for (const Step& s :
       {Step{1, &keep, "Wasp"}, Step{2, &iconC, "Lancer"}, Step{0, &iconA, "Hornet"}, Step{1, &iconA, "Wasp"}}) {
    SCOPED_TRACE(s.fired);
    pad->ProceedToNextMissile();
    EXPECT_EQ(pad->missileIndex, s.index);
    EXPECT_EQ(holder->sprite.Get(), s.icon);
    pad->Fire();
    ASSERT_TRUE(pad->missile);
    EXPECT_EQ(pad->missile->GetObject()->name, s.fired);
  }
}

TEST_F(LaunchPads, AMagazineEmptiesAndRefills) {
  ASSERT_NE(FocusGalaxy(), nullptr);
  OpenLaunchPad* pad = Pad({MissileTemplate("Hornet")}, {Warhead("Pad Warhead")});
  Frames(1);
  for (int i = 0; i < 5; ++i) pad->Fire();
  Frames(1);
  EXPECT_EQ(CountNamed("Hornet"), 5) << "unlimited by default";

  // The first frame has passed, so the refill is what loads the new capacity into missilesLeft.
  // Three presses then add two missiles, 5 + 2 = 7, and the third does nothing.
  pad->missileCapacity = 2;
  pad->RefillMissiles();
  for (int i = 0; i < 3; ++i) pad->Fire();
  Frames(1);
  EXPECT_EQ(CountNamed("Hornet"), 7);
  EXPECT_EQ(pad->missilesLeft, 0);
  pad->RefillMissiles();
  EXPECT_EQ(pad->missilesLeft, 2);
  pad->Fire();
  Frames(1);
  EXPECT_EQ(CountNamed("Hornet"), 8);
  EXPECT_EQ(pad->missilesLeft, 1);
}

TEST_F(LaunchPads, AMagazineSetInTheSceneStartsFull) {
  ASSERT_NE(FocusGalaxy(), nullptr);
  OpenLaunchPad* pad = Pad({MissileTemplate("Hornet")}, {Warhead("Pad Warhead")});
  // Set before the first frame, so start-up fills the magazine without a call to RefillMissiles.
  pad->missileCapacity = 2;
  Frames(1);
  EXPECT_EQ(pad->missilesLeft, 2);
  for (int i = 0; i < 3; ++i) pad->Fire();
  Frames(1);
  EXPECT_EQ(CountNamed("Hornet"), 2) << "the third press finds the magazine empty";
}

}  // namespace
}  // namespace sky
