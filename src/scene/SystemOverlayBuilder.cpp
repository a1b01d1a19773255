#include "scene/SystemOverlayBuilder.h"

#include <string_view>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/BodyLabels.h"
#include "hud/OrbitPaths.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/render/LineBatch.h"
#include "platform/ui/RectTransform.h"
#include "scene/ButtonShortcut.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

Object* FindBelow(Object& root, std::string_view name) {
  for (const auto& child : root.Children()) {
    if (child->name == name) return child.get();
    if (Object* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

const char* Caption(bool orbits, bool on) {
  if (orbits) return on ? "[O]  Orbits: on" : "[O]  Orbits: off";
  return on ? "[L]  Labels: on" : "[L]  Labels: off";
}

}  // namespace

SystemOverlayBuilder::Parts SystemOverlayBuilder::Build(Scene& scene, Object& canvas, Object& controlMenu,
                                                        UniverseManager& um) {
  Parts parts;
  Object* pathsObject = scene.CreateObject("Orbit Paths");
  auto* lines = pathsObject->AddComponent<LineBatch>();
  lines->fadePixels = 60.f;
  parts.paths = pathsObject->AddComponent<OrbitPaths>();
  parts.paths->lines = lines;
  parts.paths->universe = &um;
  parts.paths->shown = Prefs::GetFloat(OrbitPaths::PREFS_KEY, 1.f) > 0.5f;

  // First child of the HUD, itself the canvas's first: every other widget draws over the labels.
  Object* hud = FindBelow(canvas, "HUD");
  Object* layer = UI::CreateRect(scene, "Body Labels", hud ? hud : &canvas, UI::Stretch());
  layer->SetSiblingIndex(0);
  parts.labels = layer->AddComponent<BodyLabels>();
  parts.labels->universe = &um;
  parts.labels->shown = Prefs::GetFloat(BodyLabels::PREFS_KEY, 1.f) > 0.5f;

  // Above the camera panel, on the left.
  Image* panel = UI::CreatePanel(scene, "View Panel", &controlMenu, UI::At({0.f, 0.5f}, {20.f, 195.f}, {420.f, 158.f}, {0.f, 0.f}));
  Object* view = panel->GetObject();
  OrbitPaths* paths = parts.paths;
  BodyLabels* labels = parts.labels;
  UiBuilder::ButtonParts orbitsButton = UI::CreateButton(
      scene, "Orbits Button", view, UI::At({0.5f, 1.f}, {0.f, -14.f}, {392.f, 60.f}, {0.5f, 1.f}), Caption(true, paths->shown), 28);
  orbitsButton->GetObject()->AddComponent<ButtonShortcut>()->key = KeyCode::O;
  Text* orbitsText = orbitsButton.caption;
  orbitsButton->onClick.Add([paths, orbitsText] {
    paths->Toggle();
    orbitsText->text = Caption(true, paths->IsShown());
  });
  UiBuilder::ButtonParts labelsButton = UI::CreateButton(
      scene, "Labels Button", view, UI::At({0.5f, 1.f}, {0.f, -84.f}, {392.f, 60.f}, {0.5f, 1.f}), Caption(false, labels->shown), 28);
  labelsButton->GetObject()->AddComponent<ButtonShortcut>()->key = KeyCode::L;
  Text* labelsText = labelsButton.caption;
  labelsButton->onClick.Add([labels, labelsText] {
    labels->Toggle();
    labelsText->text = Caption(false, labels->IsShown());
  });

  // Everything of the HUD that stays on screen in play; labels keep off it while it is shown.
  const char* panels[] = {"Galaxy Text", "Body Text", "Clock Text", "Camera Panel", "Action Panel", "Meter Panel",
                          "View Panel", "Message Log Text", "Show Controls Button"};
  for (const char* name : panels)
    if (Object* o = FindBelow(canvas, name))
      if (auto* rt = o->GetComponent<RectTransform>()) parts.labels->hudPanels.emplace_back(rt);
  return parts;
}

}  // namespace sky
