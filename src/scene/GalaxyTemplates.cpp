#include "scene/GalaxyTemplates.h"

#include <cmath>

#include "core/GalaxyManager.h"
#include "core/LookAtController.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"

namespace sky {

namespace {
using Look = GalaxyTemplates::Look;
using BodyDesign = GalaxyTemplates::BodyDesign;

// Kepler's third law keeps the relative speeds: rpm falls with the orbit size to the power 1.5.
float KeplerRpm(float orbitMajor, float referenceMajor, float referenceRpm) {
  return referenceRpm * std::pow(referenceMajor / orbitMajor, 1.5f);
}

BodyDesign Planet(std::string name, int parent, float mass, float diameter, float major, float e, float rpm,
                Vec3 inclination, Look look, Vec4 color, float spin, float tilt = 0.f) {
  BodyDesign b;
  b.name = std::move(name);
  b.parent = parent;
  b.mass = mass;
  b.diameter = diameter;
  b.orbitMajor = major;
  b.eccentricity = e;
  b.orbitRpm = rpm;
  b.inclination = inclination;
  b.look = look;
  b.color = color;
  b.spinRpm = spin;
  b.axialTilt = tilt;
  return b;
}
// A host star: no orbit of its own.
BodyDesign Host(std::string name, float mass, float diameter, float spin, Vec4 color) {
  BodyDesign b;
  b.name = std::move(name);
  b.mass = mass;
  b.diameter = diameter;
  b.spinRpm = spin;
  b.look = Look::Star;
  b.color = color;
  return b;
}
}  // namespace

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

GalaxyTemplates::GalaxyDesign GalaxyTemplates::SolarSystem() {
  // Planet sizes and orbit ratios as in the solar system; the Sun is shrunk (it would be 109
  // Earths across) and the scale set so Mercury clears it and Neptune stays in view range.
  constexpr float au = 6400.f;  // major diameter of a 1 AU orbit
  constexpr float earth = 100.f;
  constexpr float year = 1.f;   // Earth's orbit rate, revolutions per minute
  GalaxyDesign g{"Sol Galaxy", "Sol", {}};
  g.bodies.push_back(Host("Sun", 5000.f, 1200.f, 0.5f, {1.f, 0.86f, 0.55f, 1.f}));
  struct Row {
    const char* name;
    float a, d, e, incl, mass, spin, tilt;
    Look look;
    Vec4 color;
  };
  const Row rows[] = {
      {"Mercury", 0.387f, 0.383f, 0.2056f, 7.0f, 5.5f, 0.5f, 0.f, Look::Rocky, {0.72f, 0.68f, 0.64f, 1.f}},
      {"Venus", 0.723f, 0.949f, 0.0068f, 3.39f, 81.5f, -0.3f, 177.f, Look::Rocky, {0.95f, 0.82f, 0.58f, 1.f}},
      {"Earth", 1.0f, 1.0f, 0.0167f, 0.f, 100.f, 6.f, 23.4f, Look::Rocky, {0.45f, 0.62f, 0.95f, 1.f}},
      {"Mars", 1.524f, 0.532f, 0.0934f, 1.85f, 10.7f, 5.8f, 25.2f, Look::Rocky, {0.9f, 0.45f, 0.3f, 1.f}},
      {"Jupiter", 5.203f, 11.21f, 0.0489f, 1.3f, 31780.f, 14.f, 3.1f, Look::Gas, {0.93f, 0.8f, 0.62f, 1.f}},
      {"Saturn", 9.537f, 9.45f, 0.0565f, 2.49f, 9520.f, 13.f, 26.7f, Look::Gas, {0.95f, 0.88f, 0.66f, 1.f}},
      {"Uranus", 19.19f, 4.01f, 0.0457f, 0.77f, 1450.f, -8.f, 97.8f, Look::Icy, {0.62f, 0.88f, 0.92f, 1.f}},
      {"Neptune", 30.07f, 3.88f, 0.0113f, 1.77f, 1710.f, 9.f, 28.3f, Look::Icy, {0.38f, 0.52f, 0.98f, 1.f}},
  };
  for (const Row& r : rows) {
    float major = r.a * au;
    g.bodies.push_back(Planet(r.name, 0, r.mass, r.d * earth, major, r.e, KeplerRpm(major, au, year),
                              {r.a * 40.f, r.a * 17.f, r.incl}, r.look, r.color, r.spin, r.tilt));
  }
  // The main moons, on orbits widened to clear their planets and sped up to stay lively.
  auto moon = [&](const char* name, int planet, float diameter, float major, float rpm, Look look, Vec4 color) {
    g.bodies.push_back(Planet(name, planet, 1.f, diameter, major, 0.02f, rpm, {10.f, 0.f, 5.f}, look, color, 0.f));
  };
  const Vec4 grey{0.78f, 0.77f, 0.75f, 1.f};
  moon("Moon", 3, 27.f, 620.f, 6.f, Look::Rocky, grey);
  moon("Io", 5, 29.f, 2900.f, 8.f, Look::Rocky, {0.95f, 0.85f, 0.4f, 1.f});
  moon("Europa", 5, 25.f, 3500.f, 5.f, Look::Icy, {0.9f, 0.85f, 0.78f, 1.f});
  moon("Ganymede", 5, 41.f, 4300.f, 3.f, Look::Icy, grey);
  moon("Callisto", 5, 38.f, 5600.f, 1.5f, Look::Rocky, {0.55f, 0.5f, 0.45f, 1.f});
  moon("Titan", 6, 40.f, 3400.f, 2.5f, Look::Rocky, {0.93f, 0.7f, 0.35f, 1.f});
  moon("Titania", 7, 12.f, 1300.f, 4.f, Look::Icy, grey);
  moon("Triton", 8, 21.f, 1200.f, -3.f, Look::Icy, {0.85f, 0.8f, 0.8f, 1.f});
  return g;
}

GalaxyTemplates::GalaxyDesign GalaxyTemplates::TwinSuns() {
  GalaxyDesign g{"Twin Suns Galaxy", "Twin Suns", {}};
  g.bodies.push_back(Host("Alcyra", 4800.f, 650.f, 0.8f, {1.f, 0.93f, 0.7f, 1.f}));
  // The companion star orbits close and fast, so the pair reads as a binary from afar.
  BodyDesign b = Planet("Bereth", 0, 3000.f, 460.f, 3200.f, 0.35f, 3.f, {0.f, 0.f, 4.f}, Look::Star,
                      {1.f, 0.55f, 0.3f, 1.f}, 1.2f);
  g.bodies.push_back(b);
  g.bodies.push_back(Planet("Cindral", 0, 140.f, 180.f, 14000.f, 0.12f, 0.9f, {20.f, 10.f, 6.f}, Look::Rocky,
                            {0.85f, 0.55f, 0.4f, 1.f}, 4.f, 12.f));
  g.bodies.push_back(Planet("Daelor", 0, 600.f, 420.f, 26000.f, 0.08f, 0.36f, {-15.f, 40.f, -4.f}, Look::Gas,
                            {0.6f, 0.75f, 0.95f, 1.f}, 9.f, 20.f));
  g.bodies.push_back(Planet("Ember", 3, 8.f, 60.f, 1600.f, 0.05f, 5.f, {0.f, 0.f, 10.f}, Look::Rocky,
                            {0.95f, 0.5f, 0.3f, 1.f}, 0.f));
  g.bodies.push_back(Planet("Frost", 3, 12.f, 80.f, 2600.f, 0.1f, 3.f, {30.f, 0.f, -8.f}, Look::Icy,
                            {0.85f, 0.92f, 1.f, 1.f}, 0.f));
  g.bodies.push_back(Planet("Gloam", 0, 220.f, 240.f, 42000.f, 0.25f, 0.18f, {60.f, -20.f, 9.f}, Look::Icy,
                            {0.55f, 0.6f, 0.75f, 1.f}, 6.f, 45.f));
  return g;
}

GalaxyTemplates::GalaxyDesign GalaxyTemplates::MoonSwarm() {
  GalaxyDesign g{"Moon Swarm Galaxy", "Moon Swarm", {}};
  g.bodies.push_back(Host("Ruby Dwarf", 2200.f, 420.f, 0.6f, {1.f, 0.5f, 0.35f, 1.f}));
  g.bodies.push_back(Planet("Colossus", 0, 900.f, 520.f, 16000.f, 0.05f, 0.6f, {0.f, 0.f, 3.f}, Look::Gas,
                            {0.9f, 0.75f, 0.55f, 1.f}, 10.f, 8.f));
  g.bodies.push_back(Planet("Glacier", 0, 300.f, 260.f, 30000.f, 0.1f, 0.25f, {40.f, 20.f, -5.f}, Look::Icy,
                            {0.7f, 0.85f, 1.f, 1.f}, 7.f, 15.f));
  const Vec4 tones[] = {{0.8f, 0.78f, 0.74f, 1.f}, {0.9f, 0.85f, 0.7f, 1.f}, {0.7f, 0.8f, 0.9f, 1.f}, {0.85f, 0.6f, 0.45f, 1.f}};
  const char* names[] = {"Ash", "Brim", "Coral", "Dune", "Echo", "Flint", "Garnet", "Haze", "Iris", "Jasper",
                         "Kestrel", "Lumen", "Mica", "Nimbus"};
  for (int i = 0; i < 14; ++i) {
    float major = 1400.f + 380.f * static_cast<float>(i);
    g.bodies.push_back(Planet(names[i], 1, 5.f, 24.f + 5.f * static_cast<float>(i % 5), major, 0.02f * static_cast<float>(i % 4),
                              KeplerRpm(major, 1400.f, 9.f), {25.f * i, 13.f * i, (i % 2 ? 1.f : -1.f) * (2.f + i)},
                              i % 3 == 0 ? Look::Icy : Look::Rocky, tones[i % 4], 0.f));
  }
  const char* icy[] = {"Opal", "Pallas", "Quill", "Rime", "Sleet", "Tundra"};
  for (int i = 0; i < 6; ++i) {
    float major = 900.f + 300.f * static_cast<float>(i);
    g.bodies.push_back(Planet(icy[i], 2, 3.f, 20.f + 3.f * static_cast<float>(i), major, 0.03f,
                              KeplerRpm(major, 900.f, 7.f), {60.f * i, 0.f, 8.f - 3.f * i}, Look::Icy,
                              {0.88f, 0.93f, 1.f, 1.f}, 0.f));
  }
  return g;
}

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

  std::vector<CelestialObject*> made;
  for (std::size_t i = 0; i < design.bodies.size(); ++i) {
    const BodyDesign& b = design.bodies[i];
    Object* go = scene.CreateObject(b.name, root);
    auto* co = go->AddComponent<CelestialObject>();
    co->nameID = b.name;
    co->mass = b.mass;
    co->diameter = b.diameter;
    co->selfSpinPeriod = b.spinRpm;
    co->rotationalOffset = {0.f, 0.f, b.axialTilt};
    co->orbitalMajorDiameter = b.orbitMajor;
    // Focus offset c = e * a, with a half the major diameter.
    co->orbitalMajorAxisFocusOffset = b.eccentricity * b.orbitMajor * 0.5f;
    co->orbitalPeriod = b.orbitRpm;
    co->orbitalInclination = b.inclination;

    Object* components = scene.CreateObject("Components", go);
    Object* sphere = Primitives::CreateSphere(scene, "Body", components);
    sphere->tag = "Celestial Body";
    if (auto* r = sphere->GetComponent<Renderer>()) r->material = MaterialFor(b.look, b.color);
    co->body = sphere;
    auto* rb = sphere->AddComponent<Rigidbody>();
    rb->mass = b.mass;
    rb->useGravity = false;
    rb->isKinematic = true;
    auto* audio = sphere->AddComponent<AudioSource>();
    audio->volume = 0.5f;
    audio->spatialBlend = 0.6f;
    audio->minDistance = 4000.f;  // full loudness at the follow camera's usual distance
    sphere->AddComponent<ItemHealth>()->immortal = true;
    auto* damager = sphere->AddComponent<ItemContactDamager>();
    damager->damage = 100.f;
    damager->SetDamagableObjects({"Celestial Body"});
    if (i == 0) lightObject->SetParent(components, false);

    if (b.parent >= 0 && b.parent < static_cast<int>(made.size())) made[b.parent]->AddSibling(co);
    made.push_back(co);
  }
  return root;
}

}  // namespace sky
