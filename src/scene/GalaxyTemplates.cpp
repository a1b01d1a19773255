/*
 * Turns a star-system design into a template tree and picks the material each body is drawn with.
 * Build makes the root and the galaxy light first, then walks the bodies in list order, taking
 * each one's material from MaterialFor. Satellites are linked by index to bodies already made, so
 * a design has to list a parent before whatever orbits it.
 */
#include "scene/GalaxyTemplates.h"

#include "core/GalaxyManager.h"
#include "core/LookAtController.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/BodyRecipe.h"
#include "orbits/CelestialObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"

namespace sky {

// The rocky, gas and icy looks keep the caller's colour as a tint, alpha included; the star
// replaces it with a dimmed, opaque one.
Material GalaxyTemplates::MaterialFor(Look look, Vec4 color) {
  Material m;
  m.color = color;
  switch (look) {
    case Look::Star:
      m.name = "Star";
      m.texture = TextureLibrary::Get("Star");
      // Unlit already shows colour x texture; a little emission lifts it without washing it out.
      m.color = Vec4(Vec3(color) * 0.85f, 1.f);
      m.emission = Vec4(Vec3(color) * 0.2f, 1.f);
      m.unlit = true;
      m.specular = 0.f;
      break;
    case Look::Rocky:
      m.name = "Rocky";
      m.texture = TextureLibrary::Get("Rocky Planet");
      m.specular = 0.15f;
      break;
    case Look::Gas:
      m.name = "Gas";
      m.texture = TextureLibrary::Get("Gas Planet");
      m.specular = 0.3f;
      break;
    case Look::Icy:
      m.name = "Icy";
      m.texture = TextureLibrary::Get("Icy Moon");
      m.specular = 0.5f;
      break;
  }
  return m;
}

// With an empty body list Build makes only the root, its manager and the light. Gather in
// MainScene.cpp looks for a template under this object name.
GalaxyTemplates::GalaxyDesign GalaxyTemplates::Uncharted() { return {"Uncharted Galaxy", "Uncharted", {}}; }

Object* GalaxyTemplates::Build(Scene& scene, const GalaxyDesign& design) {
  Object* root = scene.CreateTemplate(design.objectName);
  auto* gm = root->AddComponent<GalaxyManager>();
  gm->IDName = design.idName;

  // The galaxy light turns to the body in focus; it sits on the host like the generator's.
  Object* lightObject = scene.CreateObject("Galaxy Light", root);
  auto* light = lightObject->AddComponent<Light>();
  light->intensity = 1.25f;
  light->color = {1.f, 0.97f, 0.9f, 1.f};
  gm->lightDirectionController = lightObject->AddComponent<LookAtController>();

  // Entry i is body i, so a design's parent index can be used here directly.
  std::vector<CelestialObject*> made;
  for (std::size_t i = 0; i < design.bodies.size(); ++i) {
    const BodyDesign& b = design.bodies[i];
    Object* go = scene.CreateObject(b.name, root);
    auto* co = go->AddComponent<CelestialObject>();
    co->nameID = b.name;
    co->mass = b.mass;
    co->diameter = b.diameter;
    // The design's rpm figure goes in unconverted, as it does for orbitalPeriod below.
    co->selfSpinPeriod = b.spinRpm;
    co->rotationalOffset = {0.f, 0.f, b.axialTilt};
    // The full long axis, not half of it: with 1000 here and an eccentricity of 0.2, the focus
    // offset below is 0.2 * 1000 * 0.5 = 100.
    co->orbitalMajorDiameter = b.orbitMajor;
    // Focus offset c = e * a, with a half the major diameter.
    co->orbitalMajorAxisFocusOffset = b.eccentricity * b.orbitMajor * 0.5f;
    co->orbitalPeriod = b.orbitRpm;
    co->orbitalInclination = b.inclination;

    Object* components = scene.CreateObject("Components", go);
    const Material material = MaterialFor(b.look, b.color);
    co->body = BodyRecipe::CreateSphere(scene, *components, b.mass, &material);
    // Moves the light from the root to the host; a design without bodies leaves it under the root.
    if (i == 0) lightObject->SetParent(components, false);

    // The host's -1 fails the first test. The second accepts only earlier bodies: for body 2, made
    // holds two entries, so parent 0 or 1 is linked, while 2 or more leaves the body in the tree
    // but in no sibling list.
    if (b.parent >= 0 && b.parent < static_cast<int>(made.size())) made[b.parent]->AddSibling(co);
    made.push_back(co);
  }
  return root;
}

}  // namespace sky
