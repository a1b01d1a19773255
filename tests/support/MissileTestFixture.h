#pragma once
// A controller with a one-body galaxy in focus ("Sun" at the galaxy's origin) and a missile
// template built as a scene would:
//
//   Missile [Missile, ItemContactDamager, SpinController -> Airframe]
//     -> Airframe, Loading Point, Nozzle [ParticleSystem]
//   own warhead template "Dummy Warhead"
#include <gtest/gtest.h>

#include <functional>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemContactDamager.h"
#include "damage/Missile.h"
#include "orbits/CelestialObject.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace sky::test {

class MissileFixture : public SceneFixture {
 protected:
  MissileFixture() {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    Object* galaxy = scene->CreateTemplate("Galaxy");
    galaxyTemplate = galaxy->AddComponent<GalaxyManager>();
    galaxyTemplate->IDName = "Test";
    Object* sun = scene->CreateObject("Sun", galaxy);
    auto* co = sun->AddComponent<CelestialObject>();
    co->diameter = 100.f;
    co->body = scene->CreateObject("Sphere", sun);
  }

  // The controller's start-up clears everything, so the galaxy comes after the first frame.
  CelestialObject* FocusGalaxy() {
    Frames(1);
    um->ApplyGalaxyManager(galaxyTemplate);
    return um->GetCurrentCO();
  }

  Object* Warhead(const std::string& name) {
    Object* w = scene->CreateTemplate(name);
    scene->CreateObject(name + " Core", w);
    return w;
  }

  // `setup` adjusts the template before it is used.
  Missile* MissileTemplate(const std::string& name, const std::function<void(Missile&)>& setup = {}) {
    Object* root = scene->CreateTemplate(name);
    auto* m = root->AddComponent<Missile>();
    root->AddComponent<ItemContactDamager>()->damage = 7.f;
    auto* roll = root->AddComponent<SpinController>();
    roll->axis = SpinController::Axis::Z;
    Object* airframe = scene->CreateObject("Airframe", root);
    roll->spinningItemObject = airframe;
    Object* point = scene->CreateObject("Loading Point", root);
    point->SetLocalPosition({0.f, 0.f, 5.f});
    m->warheadLoadingPoint = point;
    m->warheadTemplate = Warhead("Dummy Warhead");
    auto* nozzle = scene->CreateObject("Nozzle", root)->AddComponent<ParticleSystem>();
    nozzle->playOnAwake = true;  // the missile must hold it off until ignition all the same
    m->settings.rocketNozzles = {nozzle};
    if (setup) setup(*m);
    return m;
  }

  // A live missile at `at` (world), as a root or under `parent`.
  Missile* Spawn(const Missile& tpl, Vec3 at, Object* parent = nullptr) {
    Object* o = scene->Instantiate(*tpl.GetObject(), parent);
    o->SetPosition(at);
    return o->GetComponent<Missile>();
  }

  static int CountNamed(const Object& o, const std::string& name) {
    int n = o.name == name && !o.IsDestroyPending();
    for (const auto& c : o.Children()) n += CountNamed(*c, name);
    return n;
  }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (const auto& r : scene->Roots()) n += CountNamed(*r, name);
    return n;
  }

  UniverseManager* um = nullptr;
  GalaxyManager* galaxyTemplate = nullptr;
};

}  // namespace sky::test
