#include "scene/MainScene.h"

#include <functional>

#include "ads/ShowInterstitialAds.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "core/VirtualCameraManager.h"
#include "damage/ItemHealth.h"
#include "damage/LaunchPad.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "hud/ScrollingMessageController.h"
#include "hud/TimedMessageController.h"
#include "menus/MenuAbout.h"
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
#include "scene/CameraGesturesBuilder.h"
#include "scene/GalaxyListBuilder.h"
#include "scene/GalaxyListMenu.h"
#include "scene/GalaxyTemplates.h"
#include "scene/SceneGenerators.h"
#include "scene/MissileBuilder.h"
#include "scene/OrientationLayoutBuilder.h"
#include "scene/PlayViewBuilder.h"
#include "scene/SystemOverlayBuilder.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using Place = UiBuilder::Place;
using UI = UiBuilder;

UiBuilder::ButtonParts AddButton(Scene& scene, const std::string& name, Object* parent, const Place& place,
                                 const std::string& caption, KeyCode key, std::function<void()> onPress,
                                 int fontSize = 30, Vec4 color = UiBuilder::ButtonColor) {
  return UI::CreateKeyButton(scene, name, parent, place, caption, key, std::move(onPress), fontSize, color);
}

// A controller button that presses `b` too (shown and usable only, like the keys).
void Pad(Button* b, GamepadButton pad) {
  auto* shortcut = b->GetObject()->GetComponent<ButtonShortcut>();
  if (!shortcut) shortcut = b->GetObject()->AddComponent<ButtonShortcut>();
  shortcut->useGamepad = true;
  shortcut->gamepadButton = pad;
}

// A column of equal buttons below `top` (canvas units from the parent's centre).
Place Column(int row, float top, Vec2 size = {560.f, 72.f}, float gap = 14.f) {
  return UI::At({0.5f, 0.5f}, {0.f, top - static_cast<float>(row) * (size.y + gap)}, size, {0.5f, 1.f});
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
  Object* galaxyButtons = nullptr;  // the start screen's button column beside the list of systems
  GalaxyListMenu* galaxyList = nullptr;
  MenuGameControl* menuControl = nullptr;
  Text* galaxyText = nullptr;
  Text* bodyText = nullptr;
  Text* timeText = nullptr;
  Slider* cameraSliders[3] = {nullptr, nullptr, nullptr};  // sideway, elevation, field of view
  Object* actions = nullptr;                               // the control menu's button column
  MenuSnapshot* menuSnapshot = nullptr;
  MenuPause* menuPause = nullptr;
  Object* pausePanel = nullptr;
  MenuChaosParameters* menuChaos = nullptr;
  MenuAbout* menuAbout = nullptr;
  UniverseManager* um = nullptr;
};

// What still hangs off the controller in code.
void BuildController(Scene& scene, Parts& parts) {
  UniverseManager* um = parts.um;
  MissileBuilder::Build(scene, *parts.menuControl->GetObject(), *um, *parts.rig->GetObject());
}

// Entering a galaxy hides the vista; going back brings it and the roaming camera back.
struct Transitions {
  std::function<void()> enterGalaxy;
  std::function<void()> backToStart;
};

Transitions MakeTransitions(const Parts& parts) {
  UniverseManager* um = parts.um;
  Ref<Object> vistaRef = parts.vista;
  Ref<RandomCopyPosition> roamerRef = parts.roamer;
  Ref<PeriodicCopyPosition> trackerRef = parts.tracker;
  Transitions t;
  t.enterGalaxy = [um, vistaRef] {
    if (vistaRef) vistaRef->SetActive(false);
    um->ShowMenuGalaxySelection(false);
    um->ShowMenuGameControl(true);
  };
  t.backToStart = [um, vistaRef, roamerRef, trackerRef] {
    um->SetStartupMenuStatus();
    if (vistaRef) vistaRef->SetActive(true);
    if (trackerRef) {
      trackerRef->Pause();
      trackerRef->SetTargetPosition(nullptr);
    }
    if (roamerRef) {
      roamerRef->Resume();
      roamerRef->ForceUpdate();
    }
  };
  return t;
}

void BindStartScreenButtons(Scene& scene, const Parts& parts) {
  UniverseManager* um = parts.um;
  MenuChaosParameters* menuChaos = parts.menuChaos;
  MenuAbout* menuAbout = parts.menuAbout;
  GalaxyListMenu* list = parts.galaxyList;
  Object* buttons = parts.galaxyButtons;
  const Vec2 size{500.f, 72.f};
  int row = 0;
  Pad(AddButton(scene, "Random System Button", buttons, Column(row++, 172.f, size), "[0]  Random System",
                KeyCode::Alpha0, [list] { list->PickRandom(); }),
      GamepadButton::DPadDown);
  Button* chaosButton = AddButton(scene, "Chaos Parameters Button", buttons, Column(row++, 172.f, size),
                                  "[C]  Chaos Parameters", KeyCode::C, [menuChaos] { menuChaos->ShowMenu(true); }, 30,
                                  {0.3f, 0.26f, 0.45f, 0.95f});
  Pad(chaosButton, GamepadButton::X);
  Button* aboutButton = AddButton(scene, "About Button", buttons, Column(row++, 172.f, size), "[A]  About", KeyCode::A,
                                  [menuAbout] { menuAbout->ShowMenu(true); }, 30, {0.3f, 0.26f, 0.45f, 0.95f});
  Pad(aboutButton, GamepadButton::Y);
  Pad(AddButton(scene, "Quit Button", buttons, Column(row++, 172.f, size), "[Q]  Quit", KeyCode::Q,
                [um] { um->Quit(); }, 30, {0.45f, 0.18f, 0.2f, 0.95f}),
      GamepadButton::Start);
}

void BindActionButtons(Scene& scene, const Parts& parts, const Transitions& go) {
  UniverseManager* um = parts.um;
  SatellitePlacer* placer = parts.placer;
  Object* actions = parts.actions;
  auto actionPlace = [](int row) {
    return UI::At({0.5f, 1.f}, {0.f, -14.f - 83.f * static_cast<float>(row)}, {430.f, 70.f}, {0.5f, 1.f});
  };
  Button* fire = AddButton(scene, "Fire Button", actions, actionPlace(0), "[Space]  Fire", KeyCode::None, nullptr, 30,
                           {0.62f, 0.28f, 0.16f, 0.95f});
  fire->heldVirtualButton = "Fire1";  // held like the keyboard's Fire1 keys, polled by the controller
  Button* next = AddButton(scene, "Next Satellite Button", actions, actionPlace(1), "[N]  Next Satellite      ",
                           KeyCode::N, [placer] { placer->ProceedToNextSatellite(); });
  Image* icon = UI::CreatePanel(scene, "Satellite Icon", next->GetObject(),
                                UI::At({1.f, 0.5f}, {-12.f, 0.f}, {56.f, 56.f}, {1.f, 0.5f}), {1.f, 1.f, 1.f, 1.f});
  icon->raycastTarget = false;
  placer->satelliteIconHolder = icon;
  Pad(next, GamepadButton::X);
  Pad(AddButton(scene, "Retire Button", actions, actionPlace(2), "[R]  Retire Satellites", KeyCode::R,
                [um] { um->SelfDestructChildren(false); }),
      GamepadButton::Y);
  Pad(AddButton(scene, "Cycle Focus Button", actions, actionPlace(3), "[Tab]  Next Body", KeyCode::Tab,
                [um] { um->AdvanceCurrentCO(); }),
      GamepadButton::RightShoulder);
  Pad(AddButton(scene, "Zoom In Button", actions, actionPlace(4), "[+]  Zoom In", KeyCode::Equals,
                [um] { um->SetCameraFOVIncremental(-4.f); }),
      GamepadButton::DPadUp);
  Pad(AddButton(scene, "Zoom Out Button", actions, actionPlace(5), "[-]  Zoom Out", KeyCode::Minus,
                [um] { um->SetCameraFOVIncremental(4.f); }),
      GamepadButton::DPadDown);
  UiBuilder::ButtonParts mute = AddButton(scene, "Mute Button", actions, actionPlace(6), "[M]  Sound: on", KeyCode::M,
                                          nullptr);
  Text* muteText = mute.caption;
  mute->onClick.Add([um, muteText] {
    um->ToggleAudio();
    muteText->text = um->IsAudioOn() ? "[M]  Sound: on" : "[M]  Sound: off";
  });
  Pad(mute, GamepadButton::DPadLeft);
  Pad(AddButton(scene, "Hide Controls Button", actions, actionPlace(7), "[H]  Hide Controls", KeyCode::H,
                [um] { um->ToggleMenuGameControl(); }),
      GamepadButton::LeftShoulder);
  // On a controller the way back is through the pause menu (B, then Y).
  AddButton(scene, "Start Screen Button", actions, actionPlace(8), "[B]  Start Screen", KeyCode::B, go.backToStart, 30,
            {0.3f, 0.26f, 0.45f, 0.95f});
  AddButton(scene, "Pause Button", actions, actionPlace(9), "[Esc]  Pause", KeyCode::None,
            [um] { um->ShowMenuPause(true); }, 30, {0.3f, 0.26f, 0.45f, 0.95f});

  Pad(AddButton(scene, "Show Controls Button", parts.menuSnapshot->GetObject(),
                UI::At({1.f, 0.f}, {-30.f, 84.f}, {340.f, 70.f}, {1.f, 0.f}), "[H]  Show Controls", KeyCode::H,
                [um] { um->ToggleMenuGameControl(); }),
      GamepadButton::LeftShoulder);
}

// The pause menu's buttons and its two code images, each enlarged on a press.
void BindPauseButtons(Scene& scene, const SceneSettings& settings, const Parts& parts, const Transitions& go) {
  UniverseManager* um = parts.um;
  MenuPause* menuPause = parts.menuPause;
  Object* pause = menuPause->GetObject();
  Object* pausePanel = parts.pausePanel;
  std::function<void()> backToStart = go.backToStart;
  Button* resume = AddButton(scene, "Resume Button", pausePanel,
                             UI::At({0.5f, 1.f}, {-200.f, -130.f}, {360.f, 76.f}, {0.5f, 1.f}), "[Enter]  Resume",
                             KeyCode::Return, [um] { um->ShowMenuPause(false); });
  Pad(resume, GamepadButton::A);
  Button* pauseStart = AddButton(scene, "Pause Start Screen Button", pausePanel,
                                 UI::At({0.5f, 1.f}, {-200.f, -226.f}, {360.f, 76.f}, {0.5f, 1.f}), "[B]  Start Screen",
                                 KeyCode::B, [um, backToStart] {
                                   um->ShowMenuPause(false);
                                   backToStart();
                                 });
  Pad(pauseStart, GamepadButton::Y);
  Pad(AddButton(scene, "Pause Quit Button", pausePanel,
                UI::At({0.5f, 1.f}, {-200.f, -322.f}, {360.f, 76.f}, {0.5f, 1.f}), "[Q]  Quit", KeyCode::Q,
                [um] { um->Quit(); }, 30, {0.45f, 0.18f, 0.2f, 0.95f}),
      GamepadButton::Start);
  const std::pair<const char*, std::string> codes[] = {{"Website", settings.websiteLink},
                                                       {"Download", settings.storeLink}};
  Button* large[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    auto texture = QrCode::MakeTexture(codes[i].second, std::string("QR ") + codes[i].first, 8);
    Texture* qr = texture ? TextureLibrary::Add(std::move(texture)) : nullptr;
    std::string n = std::to_string(i + 1);
    Place small = UI::At({0.5f, 1.f}, {120.f + 210.f * static_cast<float>(i), -140.f}, {180.f, 180.f}, {0.5f, 1.f});
    UiBuilder::ButtonParts smallButton = AddButton(scene, "QR Code " + n + " Button", pausePanel, small, "",
                                                   KeyCode::None, nullptr, 20, {1.f, 1.f, 1.f, 1.f});
    smallButton.background->sprite = qr;
    UI::CreateText(scene, std::string("QR Code ") + n + " Label", pausePanel,
                   UI::At({0.5f, 1.f}, {120.f + 210.f * static_cast<float>(i), -330.f}, {200.f, 36.f}, {0.5f, 1.f}),
                   codes[i].first, 24);
    UiBuilder::ButtonParts enlarged = AddButton(scene, "QR Code " + n + " Large", pause,
                                                UI::At({0.5f, 0.5f}, {0.f, 0.f}, {760.f, 760.f}), "", KeyCode::None,
                                                nullptr, 20, {1.f, 1.f, 1.f, 1.f});
    enlarged.background->sprite = qr;
    large[i] = enlarged;
    smallButton->onClick.Add([menuPause, i] {
      if (i == 0)
        menuPause->ShowQRCode01Large(true);
      else
        menuPause->ShowQRCode02Large(true);
    });
    large[i]->onClick.Add([menuPause, i] {
      if (i == 0)
        menuPause->ShowQRCode01Large(false);
      else
        menuPause->ShowQRCode02Large(false);
    });
  }
  menuPause->btnQRCode01Large = large[0];
  menuPause->btnQRCode02Large = large[1];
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
  if (Object* o = find("Satellite Placer")) parts.placer = o->GetComponent<SatellitePlacer>();
  if (Object* o = scene.FindTemplate("Uncharted Galaxy")) parts.uncharted = o->GetComponent<GalaxyManager>();
  if (!parts.vcam && parts.universe) parts.vcam = parts.universe->GetComponent<VirtualCameraManager>();
  if (!parts.um && parts.universe) parts.um = parts.universe->GetComponent<UniverseManager>();
  if (!parts.canvas) parts.canvas = find("Interface");
  if (!parts.menuChaos) {
    if (Object* o = find("Interface/Chaos Parameters Menu")) parts.menuChaos = o->GetComponent<MenuChaosParameters>();
  }
  if (!parts.menuAbout) {
    if (Object* o = find("Interface/About Menu")) parts.menuAbout = o->GetComponent<MenuAbout>();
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
  parts.galaxyButtons = find("Interface/Galaxy Selection Menu/Galaxy Buttons");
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
  parts.actions = find("Interface/Game Control Menu/Action Panel");
}

// What the interface needs the scene file to have made before it.
std::string InterfaceMisses(const Parts& parts) {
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
      {parts.menuSelection && parts.galaxyButtons,
       "\"Interface/Galaxy Selection Menu\" with a MenuGalaxySelection and its \"Galaxy Buttons\""},
      {parts.menuControl && parts.galaxyText && parts.bodyText && parts.timeText && parts.actions &&
           parts.cameraSliders[0] && parts.cameraSliders[1] && parts.cameraSliders[2],
       "\"Interface/Game Control Menu\" with a MenuGameControl, its texts, its camera sliders and its \"Action Panel\""},
      {parts.menuSnapshot != nullptr, "\"Interface/Snapshot Overlay\" with a MenuSnapshot"},
      {parts.menuPause && parts.pausePanel, "\"Interface/Pause Menu\" with a MenuPause and its \"Pause Panel\""},
      {parts.menuChaos != nullptr, "\"Interface/Chaos Parameters Menu\" with a MenuChaosParameters"},
      {parts.menuAbout != nullptr, "\"Interface/About Menu\" with a MenuAbout"},
  };
  for (const auto& [present, what] : needs)
    if (!present) return std::string("needs ") + what;
  return {};
}

// The controller, which refers to every menu, and everything bound to it.
void BuildControllerAndBindings(Scene& scene, const SceneSettings& settings, Parts& parts) {
  BuildController(scene, parts);
  Object* messages = scene.Find("Interface/HUD/Timed Messages");
  TimedMessageController* timedMessages = messages ? messages->GetComponent<TimedMessageController>() : nullptr;
  CameraGesturesBuilder::Build(scene, parts.um, parts.vista, parts.anchor, parts.menuSelection->GetObject());
  const AdPlacementsBuilder::Placements ads = AdPlacementsBuilder::Build(
      scene, settings,
      {parts.um, parts.menuSelection->GetObject(), parts.menuControl->GetObject(), parts.pausePanel,
       parts.rig->GetObject()->GetComponentInChildren<LaunchPad>(true)});
  Transitions go = MakeTransitions(parts);
  // The way back from a galaxy passes the "Game Ended" interstitial.
  go.backToStart = [back = go.backToStart, interstitial = Ref<ShowInterstitialAds>(ads.gameEnded)] {
    back();
    if (interstitial) interstitial->Show();
  };
  parts.galaxyList = GalaxyListBuilder::Build(scene, {parts.menuSelection, parts.menuControl->GetObject(),
                                                      parts.uncharted, parts.um, timedMessages, go.enterGalaxy});
  parts.galaxyList->prepareGalaxy = MissileBuilder::BodyArmer(scene);  // missiles wear authored systems down
  BindStartScreenButtons(scene, parts);
  BindActionButtons(scene, parts, go);
  BindPauseButtons(scene, settings, parts, go);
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
