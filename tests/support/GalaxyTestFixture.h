#pragma once
// A small galaxy template: a host with two planets, one of which has a moon, and a light that
// the galaxy aims at its bodies.
//
//   Galaxy [GalaxyManager] -> Light [LookAtController]
//                          -> Sun [CelestialObject]   -> Sphere, Terra -> Sphere, Luna -> Sphere
//                                                     -> Ares -> Sphere
#include <gtest/gtest.h>

#include <cmath>

#include "core/GalaxyManager.h"
#include "core/LookAtController.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "support/SceneFixture.h"

namespace sky::test {

class GalaxyFixture : public SceneFixture {
 protected:
  CelestialObject* AddBody(Object* parent, const char* name, float major, float rpm) {
    Object* o = scene->CreateObject(name, parent);
    auto* co = o->AddComponent<CelestialObject>();
    Object* sphere = scene->CreateObject("Sphere", o);
    co->body = sphere;
    co->orbitalMajorDiameter = major;
    co->orbitalPeriod = rpm;
    return co;
  }

  // Builds the template (inert until copied).
  Object* MakeGalaxyTemplate(const char* idName = "Milky Test") {
    Object* galaxy = scene->CreateTemplate("Galaxy");
    auto* gm = galaxy->AddComponent<GalaxyManager>();
    gm->IDName = idName;
    Object* light = scene->CreateObject("Light", galaxy);
    gm->lightDirectionController = light->AddComponent<LookAtController>();
    CelestialObject* sun = AddBody(galaxy, "Sun", 0.f, 0.f);
    sun->diameter = 4.f;
    CelestialObject* terra = AddBody(sun->GetObject(), "Terra", 40.f, 10.f);
    terra->orbitalMinorDiameter = 32.f;
    CelestialObject* luna = AddBody(terra->GetObject(), "Luna", 6.f, 30.f);
    CelestialObject* ares = AddBody(sun->GetObject(), "Ares", 70.f, 5.f);
    ares->nameID = "Ares Prime";
    sun->AddSibling(terra);
    sun->AddSibling(ares);
    terra->AddSibling(luna);
    return galaxy;
  }

  static bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
  static bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
  }
};

}  // namespace sky::test
