/*
 * Builds the game's scene by handing a scene file to SceneLoader, along with two builders that the
 * file calls by name. Both Build overloads end in BuildFile, which prepares the audio clips and
 * generators, then loads the file. While it loads, the controller section looks up the objects
 * made so far, keeps them in a Parts and stops the load with a message if one is missing. The
 * layout section arranges the interface canvas. The controller found in Parts becomes the result,
 * so it is there only if the file runs that section.
 */
#include "scene/MainScene.h"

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
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scene/GalaxyTemplates.h"
#include "scene/SceneGenerators.h"
#include "scene/OrientationLayoutBuilder.h"

namespace sky {

namespace {

// What one section of the scene hands on to the later ones.
struct Parts {
  // Camera and vista.
  Object* anchor = nullptr;  // roams the vista on the start screen, tracks the focus in a galaxy
  // Searched for below the anchor, so it stays null whenever the anchor is missing.
  VirtualCamera* rig = nullptr;
  Object* vista = nullptr;
  RandomCopyPosition* roamer = nullptr;
  PeriodicCopyPosition* tracker = nullptr;
  // The controller's collaborators.
  Object* universe = nullptr;
  // A separate object from the camera's anchor above, found by its own name.
  Object* galaxyAnchor = nullptr;
  StarSystemCreator* creator = nullptr;
  SatellitePlacer* placer = nullptr;
  VirtualCameraManager* vcam = nullptr;
  GalaxyManager* uncharted = nullptr;  // the bodiless galaxy a random system forms in
  // Interface.
  Object* canvas = nullptr;
  // Sits on the "Interface/HUD" object itself, not on a child of it.
  ScrollingMessageController* log = nullptr;
  MenuGalaxySelection* menuSelection = nullptr;
  MenuGameControl* menuControl = nullptr;
  Text* galaxyText = nullptr;
  Text* bodyText = nullptr;
  Text* timeText = nullptr;
  Slider* cameraSliders[3] = {nullptr, nullptr, nullptr};  // sideway, elevation, field of view
  MenuSnapshot* menuSnapshot = nullptr;
  MenuPause* menuPause = nullptr;
  MenuChaosParameters* menuChaos = nullptr;
  // Handed back to the caller as the built scene's controller once the load succeeds.
  UniverseManager* um = nullptr;
};


// The objects that the scene file makes and the code-built sections after them use.
void Gather(Scene& scene, Parts& parts) {
  // A path that leads nowhere is treated as null throughout, so a missing object leaves its field
  // null for InterfaceMisses to report instead of failing here.
  auto find = [&scene](const char* path) { return scene.Find(path); };
  // The anchor has to be looked up before the rig, roamer and tracker, which are taken from it.
  // Where a field is tested first, a value it already holds is kept.
  if (!parts.anchor) parts.anchor = find("Camera Anchor");
  if (!parts.rig && parts.anchor) parts.rig = parts.anchor->GetComponentInChildren<VirtualCamera>(true);
  if (!parts.vista) parts.vista = find("Start Vista");
  if (!parts.roamer && parts.anchor) parts.roamer = parts.anchor->GetComponent<RandomCopyPosition>();
  if (!parts.tracker && parts.anchor) parts.tracker = parts.anchor->GetComponent<PeriodicCopyPosition>();
  // Comes before the camera manager and the controller below, since both are components of this
  // object.
  if (!parts.universe) parts.universe = find("Universe");
  if (!parts.galaxyAnchor) parts.galaxyAnchor = find("Galaxy Anchor");
  if (!parts.creator) {
    if (Object* o = find("Star System Creator")) parts.creator = o->GetComponent<StarSystemCreator>();
  }
  // If the object is missing the field keeps its value; if the object is there without the
  // component, the field becomes null.
  if (Object* o = find("Satellite Placer")) parts.placer = o->GetComponent<SatellitePlacer>();
  // Templates have their own lookup, by name. The galaxy must have been made before this section
  // runs.
  if (Object* o = scene.FindTemplate("Uncharted Galaxy")) parts.uncharted = o->GetComponent<GalaxyManager>();
  if (!parts.vcam && parts.universe) parts.vcam = parts.universe->GetComponent<VirtualCameraManager>();
  if (!parts.um && parts.universe) parts.um = parts.universe->GetComponent<UniverseManager>();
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
  // Gives null both for a missing object and for one without a Text, so the two cases look the
  // same to the check afterwards.
  auto text = [&find](const char* path) -> Text* {
    Object* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  // The menus, texts and sliders from here on hang below "Interface" by fixed paths. Renaming or
  // moving one in the scene file means changing its path here and, where it is named, the message
  // in InterfaceMisses.
  if (Object* o = find("Interface/Galaxy Selection Menu")) parts.menuSelection = o->GetComponent<MenuGalaxySelection>();
  if (Object* o = find("Interface/Game Control Menu")) parts.menuControl = o->GetComponent<MenuGameControl>();
  parts.galaxyText = text("Interface/Game Control Menu/Galaxy Text");
  parts.bodyText = text("Interface/Game Control Menu/Body Text");
  parts.timeText = text("Interface/Game Control Menu/Clock Text");
  // The order matches the indices of cameraSliders: 0 sideway, 1 elevation, 2 field of view.
  const char* sliders[] = {"Interface/Game Control Menu/Camera Panel/Sideway Slider",
                           "Interface/Game Control Menu/Camera Panel/Elevation Slider",
                           "Interface/Game Control Menu/Camera Panel/Field of View Slider"};
  // Each slot is written either way, so a slider that is not found ends as null and fails the
  // menu's row in the check.
  for (int i = 0; i < 3; ++i) {
    Object* o = find(sliders[i]);
    parts.cameraSliders[i] = o ? o->GetComponent<Slider>() : nullptr;
  }
}

// What the interface needs the scene file to have made before it.
std::string InterfaceMisses(const Parts& parts) {
  // One row for each thing the file must provide, paired with the words that describe it. A row
  // may cover several pointers: an anchor without a VirtualCamera below it fails the whole first
  // row. The canvas stands before the objects under it, so a missing canvas is reported as such
  // and not as a missing HUD.
  const std::pair<bool, const char*> needs[] = {
      {parts.anchor && parts.rig && parts.roamer && parts.tracker,
       "\"Camera Anchor\" with a RandomCopyPosition, a PeriodicCopyPosition and a VirtualCamera below it"},
      {parts.vista != nullptr, "\"Start Vista\""},
      {parts.universe && parts.vcam && parts.um, "\"Universe\" with a VirtualCameraManager and a UniverseManager"},
      {parts.galaxyAnchor != nullptr, "\"Galaxy Anchor\""},
      {parts.creator != nullptr, "\"Star System Creator\" with a StarSystemCreator"},
      {parts.placer != nullptr, "\"Satellite Placer\" with a SatellitePlacer"},
      {parts.uncharted != nullptr, "the template \"Uncharted Galaxy\" with a GalaxyManager"},
      {parts.canvas != nullptr, "the \"Interface\" canvas"},
      {parts.log != nullptr, "\"Interface/HUD\" with a ScrollingMessageController"},
      {parts.menuSelection != nullptr, "\"Interface/Galaxy Selection Menu\" with a MenuGalaxySelection"},
      {parts.menuControl && parts.galaxyText && parts.bodyText && parts.timeText &&
           parts.cameraSliders[0] && parts.cameraSliders[1] && parts.cameraSliders[2],
       "\"Interface/Game Control Menu\" with a MenuGameControl, its texts and its camera sliders"},
      {parts.menuSnapshot != nullptr, "\"Interface/Snapshot Overlay\" with a MenuSnapshot"},
      {parts.menuPause != nullptr, "\"Interface/Pause Menu\" with a MenuPause"},
      {parts.menuChaos != nullptr, "\"Interface/Chaos Parameters Menu\" with a MenuChaosParameters"},
  };
  // Only the first failing row is reported. With both the vista and the canvas missing, the
  // message is: needs "Start Vista".
  for (const auto& [present, what] : needs)
    if (!present) return std::string("needs ") + what;
  // An empty string means nothing is missing; the builders use the same convention for success.
  return {};
}

// The ads, which the controller's screens and the list of systems after them refer to.
}  // namespace

// BuildFile loads this path and the failure line in Build names it, so both refer to the same
// file.
std::string MainScene::ShippedFile() { return AssetReader::Locate("scenes/main.json"); }

// The settings come from "scene.json", a different file from the scene itself, "scenes/main.json".
UniverseManager* MainScene::Build(Scene& scene) {
  return Build(scene, SceneSettings::Load(AssetReader::Locate("scene.json")));
}

// A failed load is logged and gives null, so callers have to test the result before using it.
UniverseManager* MainScene::Build(Scene& scene, const SceneSettings& settings) {
  Built built = BuildFile(scene, settings, ShippedFile());
  if (!built.ok) DevLog::Write("Scene file '" + ShippedFile() + "' not built: " + built.error);
  return built.universe;
}

// Does not log a fault but returns it in error, leaving the caller to decide how to report it.
MainScene::Built MainScene::BuildFile(Scene& scene, const SceneSettings& settings, const std::string& file) {
  // This and the generators come before the load: the file's {"generate": ...} entries are
  // answered by what is registered here, and registering takes this build's settings.
  AudioClips::SynthesizeAll();
  SceneGenerators::RegisterAll(settings);
  // Night sides stay readable: a body seen against its star is never a black disc.
  RenderSettings::SetAmbientLight({0.16f, 0.17f, 0.2f});

  // The sections still composed in code, called by name where the file stands them.
  Parts parts;
  // The keys given to builders below must match the names in the scene file letter for letter.
  SceneLoader::Options options;
  // Makes nothing itself, only looks up and checks, so the file has to place it after everything
  // that Gather searches for. It holds parts by reference, which works because parts outlives the
  // LoadFile call and is read again after it.
  options.builders["Controller And Bindings"] = [&parts](Scene& s) {
    Gather(s, parts);
    return InterfaceMisses(parts);
  };
  // Last: it lays out every widget above.
  options.builders["Orientation Layout"] = [](Scene& s) {
    // Looks the canvas up afresh instead of reading parts, so it does not depend on the controller
    // section having run.
    Object* canvas = s.Find("Interface");
    if (!canvas) return std::string("needs the \"Interface\" canvas");
    OrientationLayoutBuilder::Build(*canvas);
    return std::string();
  };
  Built built;
  // Every component of the scene gets its creation step once the whole file is built, in the
  // order it was made.
  built.ok = SceneLoader::LoadFile(scene, file, options, built.error);
  // Copied only on success, so a failed build never hands out a controller. A file that loads but
  // does not name the controller section gives ok with a null universe.
  if (built.ok) built.universe = parts.um;
  return built;
}

}  // namespace sky
