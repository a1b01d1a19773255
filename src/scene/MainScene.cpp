#include "scene/MainScene.h"

#include <functional>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "core/VirtualCameraManager.h"
#include "damage/ItemHealth.h"
#include "damage/LaunchPad.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuChaosParameters.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "orbits/CelestialObject.h"
#include "orbits/RandomizedMaterial.h"
#include "orbits/SatellitePlacer.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Assert.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QrCode.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/VirtualCamera.h"
#include "scene/AdPlacementsBuilder.h"
#include "scene/ButtonShortcut.h"
#include "scene/ScreenTransitions.h"
#include "scene/CameraGesturesBuilder.h"
#include "scene/GalaxyListBuilder.h"
#include "scene/GalaxyListMenu.h"
#include "scene/GalaxyTemplates.h"
#include "scene/SceneGenerators.h"
#include "scene/MeterPanelBuilder.h"
#include "scene/MissileBuilder.h"
#include "scene/OrientationLayoutBuilder.h"
#include "scene/PlayViewBuilder.h"
#include "scene/ShareBuilder.h"
#include "scene/StartupPrimer.h"
#include "scene/SystemOverlayBuilder.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using Place = UiBuilder::Place;
using UI = UiBuilder;

Material Look(GalaxyTemplates::Look look, Vec4 color) { return GalaxyTemplates::MaterialFor(look, color); }

struct SatelliteLook {
  const char* name;
  float diameter;
  Vec4 color;
  Vec4 tail;
  GalaxyTemplates::Look look;
};

// A satellite template: a small body with health, an icon and a tail effect of its own colour.
CelestialObject* BuildSatellite(Scene& scene, const SatelliteLook& look, ParticleSystem*& tail) {
  Object* root = scene.CreateTemplate(look.name);
  root->tag = "Satellite";
  auto* co = root->AddComponent<CelestialObject>();
  co->nameID = look.name;
  co->mass = 1.f;
  co->diameter = look.diameter;
  co->selfSpinPeriod = 20.f;
  auto icon = std::make_unique<Texture>(std::string(look.name) + " Icon", 64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      bool panel = std::abs(dy) < 6.f && std::abs(dx) < 30.f;  // solar panels either side
      Vec4 c = r < 14.f ? look.color : panel ? Vec4(0.35f, 0.55f, 0.95f, 1.f) : Vec4(0.f);
      icon->SetPixel(x, y, c);
    }
  }
  co->icon = TextureLibrary::Add(std::move(icon));
  // The root carries the collider beside the health, so what touches the satellite can hurt
  // it; the body is only the spinning picture.
  auto* collider = root->AddComponent<SphereCollider>();
  collider->radius = look.diameter * 0.5f;
  auto* rb = root->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  Object* body = scene.CreateObject("Body", root);
  body->tag = "Satellite";
  body->AddComponent<Renderer>()->material = Look(look.look, look.color);
  co->body = body;
  auto* sound = root->AddComponent<AudioSource>();
  sound->spatialBlend = 0.8f;
  sound->minDistance = 4000.f;  // the follow camera sits thousands of units away
  auto* health = root->AddComponent<ItemHealth>();
  health->immortal = false;
  health->maxHealth = 50.f;
  health->health = 50.f;
  health->deathSound = AudioClips::Get(AudioClips::RetireWhoosh);
  health->deathDisplayDuration = 1.f;

  // Tail effect template shared by the placer: the placer copies one onto each satellite.
  Object* tailTemplate = scene.CreateTemplate(std::string(look.name) + " Tail");
  tail = tailTemplate->AddComponent<ParticleSystem>();
  tail->emissionRate = 30.f;
  tail->startLifetime = 2.5f;
  tail->startSpeed = 0.f;
  tail->startSize = look.diameter * 0.8f;
  tail->startColor = look.tail;
  tail->endColor = Vec4(Vec3(look.tail), 0.f);
  tail->endSizeFactor = 0.2f;
  tail->simulationSpace = ParticleSystem::Space::World;
  tail->maxParticles = 120;
  return co;
}

// What one section of the scene hands on to the later ones.
struct Parts {
  // Camera and vista.
  Object* anchor = nullptr;  // roams the vista on the start screen, tracks the focus in a galaxy
  VirtualCamera* rig = nullptr;
  Object* vista = nullptr;
  RandomCopyPosition* roamer = nullptr;
  PeriodicCopyPosition* tracker = nullptr;
  // The controller's collaborators.
  Object* universe = nullptr;
  Object* galaxyAnchor = nullptr;
  StarSystemCreator* creator = nullptr;
  SatellitePlacer* placer = nullptr;
  VirtualCameraManager* vcam = nullptr;
  GalaxyManager* uncharted = nullptr;  // the bodiless galaxy a random system forms in
  // Interface.
  Object* canvas = nullptr;
  ScrollingMessageController* log = nullptr;
  MenuGalaxySelection* menuSelection = nullptr;
  GalaxyListMenu* galaxyList = nullptr;
  MenuGameControl* menuControl = nullptr;
  Text* galaxyText = nullptr;
  Text* bodyText = nullptr;
  Text* timeText = nullptr;
  Slider* cameraSliders[3] = {nullptr, nullptr, nullptr};  // sideway, elevation, field of view
  Image* satelliteIcon = nullptr;                          // on the next-satellite button
  MenuSnapshot* menuSnapshot = nullptr;
  MenuPause* menuPause = nullptr;
  Object* pausePanel = nullptr;
  MenuChaosParameters* menuChaos = nullptr;
  UniverseManager* um = nullptr;
};

SatellitePlacer* BuildSatellitePlacer(Scene& scene) {
  Object* placerObject = scene.CreateObject("Satellite Placer");
  placerObject->AddComponent<AudioSource>();
  auto* placer = placerObject->AddComponent<SatellitePlacer>();
  placer->catchingOrbitAudio = AudioClips::Get(AudioClips::DeployChirp);
  const SatelliteLook satellites[] = {
      {"Beacon", 30.f, {1.f, 0.85f, 0.3f, 1.f}, {1.f, 0.7f, 0.2f, 0.9f}, GalaxyTemplates::Look::Rocky},
      {"Surveyor", 42.f, {0.6f, 0.95f, 0.7f, 1.f}, {0.3f, 1.f, 0.6f, 0.9f}, GalaxyTemplates::Look::Icy},
      {"Relay", 24.f, {0.95f, 0.5f, 0.9f, 1.f}, {0.9f, 0.4f, 1.f, 0.9f}, GalaxyTemplates::Look::Gas},
  };
  ParticleSystem* firstTail = nullptr;
  for (const SatelliteLook& look : satellites) {
    ParticleSystem* tail = nullptr;
    placer->satelliteTemplates.emplace_back(BuildSatellite(scene, look, tail));
    if (!firstTail) firstTail = tail;
  }
  placer->tailEffectTemplate = firstTail;
  return placer;
}

GalaxyManager* GalaxyTemplate(Scene& scene, const GalaxyTemplates::GalaxyDesign& design) {
  auto* gm = GalaxyTemplates::Build(scene, design)->GetComponent<GalaxyManager>();
  SKY_ASSERT(gm, "GalaxyTemplates::Build gives every template its GalaxyManager");
  return gm;
}

// The designed systems are files (data/galaxies/), built when picked; only the random one's
// empty galaxy is a template of the scene.
void BuildGalaxyTemplates(Scene& scene, Parts& parts) {
  parts.uncharted = GalaxyTemplate(scene, GalaxyTemplates::Uncharted());
}

// The controller comes into being after the menus, so their first frames run before it hides
// them; the primer in between makes the chaos sliders report their defaults first.
void BuildController(Scene& scene, Parts& parts) {
  scene.CreateObject("Startup Primer")->AddComponent<StartupPrimer>()->chaosParameters = parts.menuChaos;
  auto* um = parts.universe->AddComponent<UniverseManager>();
  um->menuGalaxySelection = parts.menuSelection;
  um->menuGameControl = parts.menuControl;
  um->menuPause = parts.menuPause;
  um->menuSnapshot = parts.menuSnapshot;
  um->menuChaosParameters = parts.menuChaos;
  um->galaxyManagerAnchor = parts.galaxyAnchor;
  um->satellitePlacer = parts.placer;
  um->starSystemCreator = parts.creator;
  um->selfDestructionAudio = AudioClips::Get(AudioClips::RetireWhoosh);
  um->vCamManager = parts.vcam;
  um->rcpGOToStopList = {parts.roamer};
  um->pcpGOToSetList = {parts.tracker};
  um->txtGalaxy = parts.galaxyText;
  um->txtCelestialObject = parts.bodyText;
  um->txtTime = parts.timeText;
  um->smcMessage = parts.log;
  um->sldSetVCSideway = parts.cameraSliders[0];
  um->sldSetVCElevation = parts.cameraSliders[1];
  um->sldSetVCFOV = parts.cameraSliders[2];
  parts.placer->universeManager = um;
  parts.placer->satelliteIconHolder = parts.satelliteIcon;
  parts.menuSnapshot->universeManager = um;
  parts.um = um;
  MeterPanelBuilder::Build(scene, *parts.menuControl->GetObject(), *um, *parts.anchor, *parts.rig);
  MissileBuilder::Build(scene, *parts.menuControl->GetObject(), *um, *parts.rig->GetObject());
}

// The objects that the scene file makes and the code-built sections after them use.
void Gather(Scene& scene, Parts& parts) {
  auto find = [&scene](const char* path) { return scene.Find(path); };
  if (!parts.anchor) parts.anchor = find("Camera Anchor");
  if (!parts.rig && parts.anchor) parts.rig = parts.anchor->GetComponentInChildren<VirtualCamera>(true);
  if (!parts.vista) parts.vista = find("Start Vista");
  if (!parts.roamer && parts.anchor) parts.roamer = parts.anchor->GetComponent<RandomCopyPosition>();
  if (!parts.tracker && parts.anchor) parts.tracker = parts.anchor->GetComponent<PeriodicCopyPosition>();
  if (!parts.universe) parts.universe = find("Universe");
  if (!parts.galaxyAnchor) parts.galaxyAnchor = find("Galaxy Anchor");
  if (!parts.creator) {
    if (Object* o = find("Star System Creator")) parts.creator = o->GetComponent<StarSystemCreator>();
  }
  if (!parts.vcam && parts.universe) parts.vcam = parts.universe->GetComponent<VirtualCameraManager>();
  if (!parts.canvas) parts.canvas = find("Interface");
  if (!parts.menuChaos) {
    if (Object* o = find("Interface/Chaos Parameters Menu")) parts.menuChaos = o->GetComponent<MenuChaosParameters>();
  }
  if (!parts.log) {
    if (Object* o = find("Interface/HUD")) parts.log = o->GetComponent<ScrollingMessageController>();
  }
  if (!parts.menuSnapshot) {
    if (Object* o = find("Interface/Snapshot Overlay")) parts.menuSnapshot = o->GetComponent<MenuSnapshot>();
  }
  if (!parts.menuPause) {
    if (Object* o = find("Interface/Pause Menu")) parts.menuPause = o->GetComponent<MenuPause>();
  }
  if (!parts.pausePanel) parts.pausePanel = find("Interface/Pause Menu/Pause Panel");
  auto text = [&find](const char* path) -> Text* {
    Object* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  if (Object* o = find("Interface/Galaxy Selection Menu")) parts.menuSelection = o->GetComponent<MenuGalaxySelection>();
  if (Object* o = find("Interface/Game Control Menu")) parts.menuControl = o->GetComponent<MenuGameControl>();
  parts.galaxyText = text("Interface/Game Control Menu/Galaxy Text");
  parts.bodyText = text("Interface/Game Control Menu/Body Text");
  parts.timeText = text("Interface/Game Control Menu/Clock Text");
  const char* sliders[] = {"Interface/Game Control Menu/Camera Panel/Sideway Slider",
                           "Interface/Game Control Menu/Camera Panel/Elevation Slider",
                           "Interface/Game Control Menu/Camera Panel/Field of View Slider"};
  for (int i = 0; i < 3; ++i) {
    Object* o = find(sliders[i]);
    parts.cameraSliders[i] = o ? o->GetComponent<Slider>() : nullptr;
  }
  if (Object* o = find("Interface/Game Control Menu/Action Panel/Next Satellite Button/Satellite Icon"))
    parts.satelliteIcon = o->GetComponent<Image>();
}

// What the interface needs the scene file to have made before it.
std::string InterfaceMisses(const Parts& parts) {
  const std::pair<bool, const char*> needs[] = {
      {parts.anchor && parts.rig && parts.roamer && parts.tracker,
       "\"Camera Anchor\" with a RandomCopyPosition, a PeriodicCopyPosition and a VirtualCamera below it"},
      {parts.vista != nullptr, "\"Start Vista\""},
      {parts.universe && parts.vcam, "\"Universe\" with a VirtualCameraManager"},
      {parts.galaxyAnchor != nullptr, "\"Galaxy Anchor\""},
      {parts.creator != nullptr, "\"Star System Creator\" with a StarSystemCreator"},
      {parts.placer != nullptr, "{\"build\": \"Satellite Placer\"} before it"},
      {parts.uncharted != nullptr, "{\"build\": \"Uncharted Galaxy\"} before it"},
      {parts.canvas != nullptr, "the \"Interface\" canvas"},
      {parts.log != nullptr, "\"Interface/HUD\" with a ScrollingMessageController"},
      {parts.menuSelection != nullptr, "\"Interface/Galaxy Selection Menu\" with a MenuGalaxySelection"},
      {parts.menuControl && parts.galaxyText && parts.bodyText && parts.timeText && parts.satelliteIcon &&
           parts.cameraSliders[0] && parts.cameraSliders[1] && parts.cameraSliders[2],
       "\"Interface/Game Control Menu\" with a MenuGameControl, its texts, its camera sliders and the next-satellite button's \"Satellite Icon\""},
      {parts.menuSnapshot != nullptr, "\"Interface/Snapshot Overlay\" with a MenuSnapshot"},
      {parts.menuPause && parts.pausePanel, "\"Interface/Pause Menu\" with a MenuPause and its \"Pause Panel\""},
      {parts.menuChaos != nullptr, "\"Interface/Chaos Parameters Menu\" with a MenuChaosParameters"},
  };
  for (const auto& [present, what] : needs)
    if (!present) return std::string("needs ") + what;
  return {};
}

// The controller, which refers to every menu, and everything bound to it.
void BuildControllerAndBindings(Scene& scene, const SceneSettings& settings, Parts& parts) {
  BuildController(scene, parts);
  const ShareBuilder::Built share = ShareBuilder::Build(scene, settings, *parts.log->GetObject(),
                                                        *parts.menuControl->GetObject(), *parts.pausePanel, *parts.um);
  CameraGesturesBuilder::Build(scene, parts.um, parts.vista, parts.anchor, parts.menuSelection->GetObject());
  AdPlacementsBuilder::Build(
      scene, settings,
      {parts.um, parts.menuSelection->GetObject(), parts.menuControl->GetObject(), parts.pausePanel,
       parts.rig->GetObject()->GetComponentInChildren<LaunchPad>(true)});
  Ref<ScreenTransitions> screens = parts.universe->GetComponent<ScreenTransitions>();
  auto enterGalaxy = [screens] {
    if (screens) screens->EnterGalaxy();
  };
  parts.galaxyList = GalaxyListBuilder::Build(scene, {parts.menuSelection, parts.menuControl->GetObject(),
                                                      parts.uncharted, parts.um, share.messages, enterGalaxy});
  parts.galaxyList->prepareGalaxy = MissileBuilder::BodyArmer(scene);  // missiles wear authored systems down
  PlayViewBuilder::Build(scene, *parts.canvas, *parts.um);
  SystemOverlayBuilder::Build(scene, *parts.canvas, *parts.menuControl->GetObject(), *parts.um);
  // Last: it lays out every widget the sections above have made.
  OrientationLayoutBuilder::Build(scene, *parts.canvas);
}

}  // namespace

std::string MainScene::ShippedFile() { return AssetReader::Locate("scenes/main.json"); }

UniverseManager* MainScene::Build(Scene& scene) {
  return Build(scene, SceneSettings::Load(AssetReader::Locate("scene.json")));
}

UniverseManager* MainScene::Build(Scene& scene, const SceneSettings& settings) {
  Built built = BuildFile(scene, settings, ShippedFile());
  if (!built.ok) DevLog::Write("Scene file '" + ShippedFile() + "' not built: " + built.error);
  return built.universe;
}

MainScene::Built MainScene::BuildFile(Scene& scene, const SceneSettings& settings, const std::string& file) {
  AudioClips::SynthesizeAll();
  SceneGenerators::RegisterAll(settings);
  // Night sides stay readable: a body seen against its star is never a black disc.
  RenderSettings::SetAmbientLight({0.16f, 0.17f, 0.2f});

  // The sections still composed in code, called by name where the file stands them.
  Parts parts;
  SceneLoader::Options options;
  options.builders["Satellite Placer"] = [&parts](Scene& s) {
    parts.placer = BuildSatellitePlacer(s);
    return std::string();
  };
  options.builders["Uncharted Galaxy"] = [&parts](Scene& s) {
    BuildGalaxyTemplates(s, parts);
    return std::string();
  };
  options.builders["Controller And Bindings"] = [&parts, &settings](Scene& s) {
    Gather(s, parts);
    if (std::string missing = InterfaceMisses(parts); !missing.empty()) return missing;
    BuildControllerAndBindings(s, settings, parts);
    return std::string();
  };
  Built built;
  // Every component of the scene gets its creation step once the whole file is built, in the
  // order it was made.
  built.ok = SceneLoader::LoadFile(scene, file, options, built.error);
  if (built.ok) built.universe = parts.um;
  return built;
}

}  // namespace sky
