#include "scene/SystemOverlayBuilder.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/BodyLabels.h"
#include "hud/OrbitPaths.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/render/LineBatch.h"
#include "platform/ui/RectTransform.h"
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

// A rect stretched over the whole of its holder is a layer over the screen, whose own pieces are
// looked at instead; any other is a panel (the log, stretched along the bottom only, is one).
void CollectPanels(Object& holder, const Object* skip, std::vector<Ref<RectTransform>>& out) {
  for (const auto& child : holder.Children()) {
    if (child.get() == skip) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (rt->anchorMin == Vec2(0.f) && rt->anchorMax == Vec2(1.f))
      CollectPanels(*child, skip, out);
    else
      out.emplace_back(rt);
  }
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

  // Along the top, between the pulsing clock at the centre and the time at the right.
  Image* panel = UI::CreatePanel(scene, "View Panel", &controlMenu,
                                 UI::At({1.f, 1.f}, {-230.f, -12.f}, {520.f, 81.f}, {1.f, 1.f}));
  Object* view = panel->GetObject();
  OrbitPaths* paths = parts.paths;
  BodyLabels* labels = parts.labels;
  UiBuilder::ButtonParts orbitsButton = UI::CreateButton(scene, "Orbits Button", view,
                                                         UI::At({0.f, 0.5f}, {8.f, 0.f}, {248.f, 65.f}, {0.f, 0.5f}),
                                                         Caption(true, paths->shown), 26);
  Text* orbitsText = orbitsButton.caption;
  // The player acted: a choice that will not last past this run says so on screen too.
  Ref<UniverseManager> universe = &um;
  auto unsaved = [universe](const char* setting) {
    if (UniverseManager* u = universe.Get())
      u->ShowTimedMessage(std::string("The ") + setting + " setting could not be saved");
  };
  orbitsButton->onClick.Add([paths, orbitsText, unsaved] {
    if (!paths->Toggle()) unsaved("orbits");
    orbitsText->text = Caption(true, paths->IsShown());
  });
  UiBuilder::ButtonParts labelsButton = UI::CreateButton(scene, "Labels Button", view,
                                                         UI::At({1.f, 0.5f}, {-8.f, 0.f}, {248.f, 65.f}, {1.f, 0.5f}),
                                                         Caption(false, labels->shown), 26);
  Text* labelsText = labelsButton.caption;
  labelsButton->onClick.Add([labels, labelsText, unsaved] {
    if (!labels->Toggle()) unsaved("labels");
    labelsText->text = Caption(false, labels->IsShown());
  });

  // Everything the HUD, the control menu and the snapshot overlay put on screen; labels keep off
  // each piece while it is shown. Pieces other branches add are found the same way.
  for (Object* holder : {hud, &controlMenu, FindBelow(canvas, "Snapshot Overlay")})
    if (holder) CollectPanels(*holder, layer, parts.labels->hudPanels);
  return parts;
}

}  // namespace sky
