#include "scene/MissileBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "damage/LaunchPad.h"
#include "damage/Missile.h"
#include "damage/PayloadAttacher.h"
#include "orbits/CelestialObject.h"
#include "orbits/SpinController.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClips.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "scene/ButtonShortcut.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

Material Paint(Vec4 color, Vec4 glow = Vec4(0.f), float specular = 0.6f) {
  Material m;
  m.name = "Missile Paint";
  m.color = color;
  m.emission = glow;
  m.specular = specular;
  m.shininess = 40.f;
  return m;
}

// A drawn part: a sphere stretched to `size` (scene units), with no collider of its own, so
// the missile touches things only through its one sphere.
Object* Shape(Scene& scene, const std::string& name, Object* parent, Vec3 at, Vec3 size, const Material& m) {
  Object* o = scene.CreateObject(name, parent);
  o->SetLocalPosition(at);
  o->SetLocalScale(size);
  o->AddComponent<Renderer>()->material = m;
  return o;
}

// Exhaust from a nozzle at `at`, blowing backwards (-Z) on real time so it burns through a pause.
ParticleSystem* Nozzle(Scene& scene, const std::string& name, Object* parent, Vec3 at, float size, Vec4 hot,
                       Vec4 cool) {
  Object* o = scene.CreateObject(name, parent);
  o->SetLocalPosition(at);
  o->SetLocalEulerAngles({0.f, 180.f, 0.f});
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->loop = true;
  p->duration = 1.f;
  p->emissionRate = 70.f;
  p->startLifetime = 0.45f;
  p->startSpeed = 350.f;
  p->startSize = size;
  p->endSizeFactor = 2.6f;
  p->startColor = hot;
  p->endColor = cool;
  p->coneAngle = 7.f;
  p->simulationSpace = ParticleSystem::Space::World;
  p->additive = true;
  p->unscaledTime = true;
  p->maxParticles = 40;
  return p;
}

// An icon of a missile pointing up and to the right: body, fins and warhead in its colours.
Texture* Icon(const std::string& name, Vec4 body, Vec4 fins, Vec4 tip, bool rings) {
  constexpr int n = 64;
  auto t = std::make_unique<Texture>(name, n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Along the diagonal (a) and across it (c), centred on the icon.
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float a = (dx + dy) * 0.7071f, c = (dy - dx) * 0.7071f;
      Vec4 px(0.f);
      if (std::abs(c) < 5.f && a > -22.f && a < 18.f) px = body;
      if (a >= 16.f && a < 27.f && std::abs(c) < 5.f * (27.f - a) / 11.f) px = tip;
      if (!rings && a > -24.f && a < -12.f && std::abs(c) < 5.f + (-12.f - a) * 0.9f && std::abs(c) >= 4.f) px = fins;
      if (rings && (std::abs(a + 12.f) < 2.f || std::abs(a - 4.f) < 2.f) && std::abs(c) < 11.f) px = fins;
      if (a <= -22.f && a > -28.f && std::abs(c) < 3.f) px = {1.f, 0.7f, 0.25f, 1.f};  // the flame
      t->SetPixel(x, y, px);
    }
  }
  return TextureLibrary::Add(std::move(t));
}

struct MissileLook {
  const char* name;
  float length;  // scene units, nose to tail
  float girth;   // scene units across
  Vec4 body, trim, tip;
  Vec4 hot, cool;  // exhaust at birth and at the end of its life
  bool rings;      // rings round the body instead of fins
  float speed;     // scene units per second
  float roll;      // revolutions per minute
};

// A missile template: airframe (rolled), loading point at the nose, nozzles at the tail, one
// sphere to touch with and a damager for bodies and satellites.
Missile* BuildMissile(Scene& scene, const MissileLook& look, Object* ownWarhead, Object* ringTemplate) {
  Object* root = scene.CreateTemplate(look.name);
  root->tag = "Missile";
  auto* missile = root->AddComponent<Missile>();
  auto* damager = root->AddComponent<ItemContactDamager>();
  damager->SetDamagableObjects({"Celestial Body", "Satellite"});
  // No rigid body: the bodies' own make the contact, and missiles flying in a stream or
  // gathered at a centre never make contacts among themselves.
  root->AddComponent<SphereCollider>()->radius = look.length * 0.3f;

  Object* airframe = scene.CreateObject("Airframe", root);
  auto* roll = root->AddComponent<SpinController>();
  roll->spinningItemObject = airframe;  // the root itself is turned to face the body every frame
  roll->axis = SpinController::Axis::Z;
  roll->relativeToLocalSpace = true;

  const float half = look.length * 0.5f;
  Shape(scene, "Fuselage", airframe, Vec3(0.f), {look.girth, look.girth, look.length}, Paint(look.body));
  Shape(scene, "Tail Cone", airframe, {0.f, 0.f, -half * 0.85f},
        Vec3(look.girth * 0.8f, look.girth * 0.8f, look.girth * 1.4f),
        Paint(look.trim * 0.7f + Vec4(0.f, 0.f, 0.f, 0.3f)));
  if (look.rings) {
    auto* rings = airframe->AddComponent<PayloadAttacher>();
    rings->payloadTemplate = ringTemplate;
    rings->attachingPoint = airframe;
    rings->positionalOffset = {0.f, 0.f, -half * 0.35f};
    rings->scale = look.girth;
  } else {
    for (int i = 0; i < 4; ++i) {
      Object* fin = scene.CreateObject("Fin Mount " + std::to_string(i + 1), airframe);
      fin->SetLocalEulerAngles({0.f, 0.f, 45.f + 90.f * static_cast<float>(i)});
      Shape(scene, "Fin", fin, {0.f, look.girth * 0.75f, -half * 0.7f},
            {look.girth * 0.12f, look.girth * 1.1f, look.length * 0.28f}, Paint(look.trim));
    }
  }

  Object* point = scene.CreateObject("Warhead Loading Point", root);
  point->SetLocalPosition({0.f, 0.f, half * 0.92f});
  missile->warheadLoadingPoint = point;
  missile->warheadTemplate = ownWarhead;
  missile->warheadTemplateScale = look.girth;

  MissleSettings& s = missile->settings;
  s.icon = Icon(std::string(look.name) + " Icon", look.body, look.trim, look.tip, look.rings);
  s.initialSpeed = look.speed;
  s.spinningSpeed = look.roll;
  // Long enough to reach the body from the farthest the camera goes (about 7400 units), short
  // enough that a missile does not hover over a small planet's centre for long after its hit.
  s.maxLifeDuration = 8.f;
  if (look.rings) {
    // Twin engines either side of the tail.
    const float side = look.girth * 0.45f;
    s.rocketNozzles = {Nozzle(scene, "Nozzle Left", root, {-side, 0.f, -half}, look.girth * 1.2f, look.hot, look.cool),
                       Nozzle(scene, "Nozzle Right", root, {side, 0.f, -half}, look.girth * 1.2f, look.hot, look.cool)};
  } else {
    s.rocketNozzles = {Nozzle(scene, "Nozzle", root, {0.f, 0.f, -half}, look.girth * 1.6f, look.hot, look.cool)};
  }
  return missile;
}

// A ring round the body, one unit across (its attacher scales it to the girth).
Object* BuildRings(Scene& scene, Vec4 color) {
  Object* rings = scene.CreateTemplate("Guide Rings");
  for (int i = 0; i < 2; ++i)
    Shape(scene, "Ring " + std::to_string(i + 1), rings, {0.f, 0.f, -0.9f + 1.8f * static_cast<float>(i)},
          {2.6f, 2.6f, 0.25f}, Paint(color));
  return rings;
}

// Warheads are one unit across; the pad scales them up on loading.
Object* BuildPlasmaWarhead(Scene& scene) {
  Object* w = scene.CreateTemplate("Plasma Warhead");
  Shape(scene, "Plasma Core", w, Vec3(0.f), Vec3(1.f), Paint({0.55f, 0.95f, 1.f, 1.f}, {0.4f, 0.9f, 1.f, 1.f}, 0.9f));
  Shape(scene, "Plasma Shell", w, Vec3(0.f), {1.5f, 0.4f, 1.5f},
        Paint({0.3f, 0.6f, 1.f, 1.f}, {0.1f, 0.3f, 0.8f, 1.f}));
  return w;
}

Object* BuildClusterWarhead(Scene& scene) {
  Object* w = scene.CreateTemplate("Cluster Warhead");
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0944f * static_cast<float>(i);
    Shape(scene, "Bomblet " + std::to_string(i + 1), w, {0.45f * std::cos(a), 0.45f * std::sin(a), 0.f}, Vec3(0.7f),
          Paint({1.f, 0.5f, 0.2f, 1.f}, {0.9f, 0.35f, 0.1f, 1.f}));
  }
  return w;
}

// The nose the missile carries until the pad loads a warhead of its own.
Object* BuildDummyNose(Scene& scene) {
  Object* w = scene.CreateTemplate("Training Nose");
  Shape(scene, "Nose Cone", w, Vec3(0.f), {1.f, 1.f, 1.6f}, Paint({0.6f, 0.6f, 0.62f, 1.f}));
  return w;
}

// A burst thrown out from the centre of a body `diameter` across, for `seconds`.
ParticleSystem* Burst(Scene& scene, const std::string& name, float diameter, int count, float seconds, Vec4 color) {
  auto* p = scene.CreateTemplate(name)->AddComponent<ParticleSystem>();
  p->loop = false;
  p->duration = seconds;
  p->emissionRate = 0.f;
  p->burstCount = count;
  p->startLifetime = seconds;
  // Born all through the body and thrown out fast: the body hides what is still inside it.
  p->shapeRadius = diameter * 0.5f;
  p->startSpeed = diameter * 0.8f / seconds;
  p->startSize = diameter * 0.14f;
  p->endSizeFactor = 2.f;
  p->startColor = color;
  p->endColor = Vec4(Vec3(color) * 0.6f, 0.f);
  p->coneAngle = 180.f;
  p->simulationSpace = ParticleSystem::Space::World;
  p->maxParticles = count;
  return p;
}

// Hit and death effects for bodies up to `diameter` across; a body takes the smallest set that
// covers it, so a visit makes no templates of its own.
struct BodyEffects {
  float diameter;
  ParticleSystem *scratch, *impact, *explosion, *debris;
};

BodyEffects MakeEffects(Scene& scene, float d) {
  const std::string size = std::to_string(static_cast<int>(d));
  ParticleSystem* debris = Burst(scene, "Debris " + size, d * 1.2f, 90, 2.f, {0.7f, 0.55f, 0.45f, 0.9f});
  debris->additive = false;
  return {d, Burst(scene, "Scratch " + size, d, 24, 0.8f, {1.f, 0.85f, 0.5f, 1.f}),
          Burst(scene, "Impact " + size, d, 60, 1.2f, {1.f, 0.6f, 0.25f, 1.f}),
          Burst(scene, "Explosion " + size, d * 2.5f, 160, 2.f, {1.f, 0.75f, 0.4f, 1.f}), debris};
}

// Their own damagers are disarmed: at a galaxy's first frame every body still sits at its centre,
// and the overlap would take a hit off each of them before anything flew. Generated systems keep
// the immortal health and the damagers their generator gives them.
void ArmBodies(const std::vector<BodyEffects>& sets, GalaxyManager& galaxy) {
  auto bodies = galaxy.GetObject()->GetComponentsInChildren<CelestialObject>(true);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const CelestialObject* co = bodies[i];
    Object* sphere = co->body.Get();
    auto* health = sphere ? sphere->GetComponent<ItemHealth>() : nullptr;
    if (!health) continue;
    if (auto* damager = sphere->GetComponent<ItemContactDamager>()) damager->SetDamagableObjects({});
    const BodyEffects* fx = &sets.back();
    for (const BodyEffects& set : sets) {
      if (co->diameter <= set.diameter) {
        fx = &set;
        break;
      }
    }
    health->immortal = false;
    health->maxHealth = health->health = i == 0 ? MissileBuilder::HostHealth : MissileBuilder::BodyHealth;
    health->scratchSound = AudioClips::Get(AudioClips::HitScratch);
    health->normalDamageSound = AudioClips::Get(AudioClips::HitDamage);
    health->scratchEffect = fx->scratch;
    health->normalDamageEffect = fx->impact;
    health->deathSound = AudioClips::Get(AudioClips::ExplosionLarge);
    health->deathEffect = fx->explosion;
    // The body stays until its longest effect is over, so the wreck goes with the explosion.
    health->deathDisplayItem = fx->debris;
    health->deathDisplayDuration = 2.f;
  }
}

Button* AddButton(Scene& scene, const std::string& name, Object* parent, const UI::Place& place,
                  const std::string& caption, KeyCode key, GamepadButton pad, std::function<void()> onPress) {
  Button* b = UI::CreateKeyButton(scene, name, parent, place, caption, key, std::move(onPress), 28,
                                  {0.55f, 0.22f, 0.16f, 0.95f});
  auto* shortcut = b->GetObject()->GetComponent<ButtonShortcut>();
  shortcut->useGamepad = true;
  shortcut->gamepadButton = pad;
  return b;
}

}  // namespace

std::function<void(GalaxyManager&)> MissileBuilder::BodyArmer(Scene& scene) {
  // Effects no smaller than a missile's reach of the screen: a small moon's hit still shows.
  std::vector<BodyEffects> sets;
  for (float d : {300.f, 700.f, 1400.f}) sets.push_back(MakeEffects(scene, d));
  return [sets](GalaxyManager& galaxy) { ArmBodies(sets, galaxy); };
}

LaunchPad* MissileBuilder::Build(Scene& scene, Object& controlMenu, UniverseManager& um, Object& followRig) {
  Object* nose = BuildDummyNose(scene);
  const MissileLook looks[] = {
      {"Hornet",
       130.f,
       20.f,
       {0.92f, 0.92f, 0.9f, 1.f},
       {0.85f, 0.15f, 0.12f, 1.f},
       {1.f, 0.5f, 0.2f, 1.f},
       {1.f, 0.75f, 0.3f, 0.95f},
       {1.f, 0.25f, 0.05f, 0.f},
       false,
       1500.f,
       40.f},
      {"Lancer",
       160.f,
       16.f,
       {0.55f, 0.62f, 0.75f, 1.f},
       {0.35f, 0.75f, 1.f, 1.f},
       {0.55f, 0.95f, 1.f, 1.f},
       {0.6f, 0.85f, 1.f, 0.95f},
       {0.2f, 0.35f, 1.f, 0.f},
       true,
       1100.f,
       20.f},
  };
  Object* rings = BuildRings(scene, looks[1].trim);

  // Below and ahead of the camera: a missile shows as it leaves and flies into the picture.
  Object* padObject = scene.CreateObject("Launch Pad", &followRig);
  padObject->SetLocalPosition({0.f, -200.f, 900.f});
  auto* pad = padObject->AddComponent<LaunchPad>();
  pad->universeManager = &um;
  for (const MissileLook& look : looks) pad->missileTemplates.emplace_back(BuildMissile(scene, look, nose, rings));
  pad->warheads = {BuildPlasmaWarhead(scene), BuildClusterWarhead(scene)};
  pad->warheadScale = 26.f;

  Image* panel = UI::CreatePanel(scene, "Missile Panel", &controlMenu,
                                 UI::At({0.f, 1.f}, {20.f, -140.f}, {420.f, 190.f}, {0.f, 1.f}));
  Object* p = panel->GetObject();
  UI::CreateText(scene, "Missile Title", p, UI::At({0.f, 1.f}, {14.f, -4.f}, {300.f, 38.f}, {0.f, 1.f}), "Missiles", 26,
                 TextAnchor::UpperLeft, UiBuilder::AccentColor)
      ->raycastTarget = false;
  Ref<LaunchPad> padRef = pad;
  AddButton(scene, "Fire Missile Button", p, UI::At({0.5f, 1.f}, {0.f, -44.f}, {396.f, 64.f}, {0.5f, 1.f}),
            "[F]  Fire Missile", KeyCode::F, GamepadButton::DPadRight, [padRef] {
              if (padRef) padRef->Fire();
            });
  Button* next = AddButton(scene, "Next Missile Button", p,
                           UI::At({0.5f, 1.f}, {0.f, -118.f}, {396.f, 64.f}, {0.5f, 1.f}), "[J]  Next Missile      ",
                           KeyCode::J, GamepadButton::RightStick, [padRef] {
                             if (padRef) padRef->ProceedToNextMissile();
                           });
  Image* icon = UI::CreatePanel(scene, "Missile Icon", next->GetObject(),
                                UI::At({1.f, 0.5f}, {-10.f, 0.f}, {56.f, 56.f}, {1.f, 0.5f}), {1.f, 1.f, 1.f, 1.f});
  icon->raycastTarget = false;
  // The pad changes the picture only on a change of type; the first type's shows until then.
  icon->sprite = pad->missileTemplates[0]->settings.icon;
  pad->missleIconHolder = icon;
  return pad;
}

}  // namespace sky
