#include "scene/PlayViewBuilder.h"

#include <string>
#include <string_view>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/FocusMarker.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "scene/ButtonShortcut.h"
#include "scene/HiddenControlKeys.h"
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

class Finder {
 public:
  explicit Finder(Object& canvas) : canvas(canvas) {}
  Object* operator()(std::string_view name) const {
    Object* o = FindBelow(canvas, name);
    if (!o) DevLog::Write("Play view: no widget named '" + std::string(name) + "'");
    return o;
  }
  ButtonShortcut* Shortcut(std::string_view name) const {
    Object* o = (*this)(name);
    if (!o) return nullptr;
    auto* s = o->GetComponent<ButtonShortcut>();
    return s ? s : o->AddComponent<ButtonShortcut>();
  }

 private:
  Object& canvas;
};

// Escape closes the topmost dialog as its closing button would (an enlarged code first: it lies
// over the pause menu).
void EscapeCloses(const Finder& find) {
  for (const char* name :
       {"Resume Button", "About OK Button", "Chaos OK Button", "QR Code 1 Large", "QR Code 2 Large"})
    if (ButtonShortcut* s = find.Shortcut(name)) s->alternateKey = KeyCode::Escape;
}

// Shift+Tab steps back; Tab alone steps on.
void FocusSteps(Scene& scene, const Finder& find, UniverseManager& um) {
  Object* next = find("Cycle Focus Button");
  if (!next) return;
  if (ButtonShortcut* s = find.Shortcut("Cycle Focus Button")) s->shift = ButtonShortcut::Shift::Without;
  UniverseManager* manager = &um;
  UiBuilder::ButtonParts previous =
      UI::CreateKeyButton(scene, "Previous Body Button", next->Parent(), UI::At({0.5f, 1.f}, {0.f, 0.f}, {430.f, 70.f}),
                          "[Shift+Tab] Previous Body", KeyCode::Tab, [manager] { manager->RetreatCurrentCO(); });
  previous->GetObject()->GetComponent<ButtonShortcut>()->shift = ButtonShortcut::Shift::With;
  previous->GetObject()->SetSiblingIndex(next->SiblingIndex() + 1);
}

// After the zoom buttons: the camera's two one-press moves, through the sliders.
void CameraButtons(Scene& scene, const Finder& find, UniverseManager& um) {
  Object* zoomOut = find("Zoom Out Button");
  if (!zoomOut) return;
  UniverseManager* manager = &um;
  const UI::Place place = UI::At({0.5f, 1.f}, {0.f, 0.f}, {430.f, 70.f});
  Object* frame = UI::CreateKeyButton(scene, "Frame Body Button", zoomOut->Parent(), place, "[Z] Frame Body", KeyCode::Z,
                                      [manager] { manager->FrameCurrentCO(); })
                      ->GetObject();
  Object* reset = UI::CreateKeyButton(scene, "Reset Camera Button", zoomOut->Parent(), place, "[X] Reset Camera",
                                      KeyCode::X, [manager] { manager->ResetCameraProbe(); })
                      ->GetObject();
  frame->SetSiblingIndex(zoomOut->SiblingIndex() + 1);
  reset->SetSiblingIndex(frame->SiblingIndex() + 1);
}

// Brackets round the body in focus, over the labels and under every panel, shown in play only.
void Marker(Scene& scene, const Finder& find, UniverseManager& um) {
  Object* hud = find("HUD");
  if (!hud) return;
  Object* layer = UI::CreateRect(scene, "Focus Marker", hud, UI::Stretch());
  layer->SetSiblingIndex(0);
  auto* marker = layer->AddComponent<FocusMarker>();
  marker->universe = &um;
  marker->shownWith = find("Game Control Menu");
}

void HiddenKeys(Scene& scene, const Finder& find) {
  auto* keys = scene.CreateObject("Hidden Control Keys")->AddComponent<HiddenControlKeys>();
  keys->controls = find("Game Control Menu");
  keys->hiddenView = find("Snapshot Overlay");
  for (const char* dialog : {"Pause Menu", "About Menu", "Chaos Parameters Menu"})
    if (Object* o = find(dialog)) keys->blockers.emplace_back(o);
  keys->keys = {KeyCode::Tab, KeyCode::O, KeyCode::L, KeyCode::V, KeyCode::G, KeyCode::N, KeyCode::R,
                KeyCode::F,   KeyCode::J, KeyCode::Z, KeyCode::X, KeyCode::Equals, KeyCode::Minus};
}

}  // namespace

void PlayViewBuilder::Build(Scene& scene, Object& canvas, UniverseManager& um) {
  const Finder find(canvas);
  EscapeCloses(find);
  FocusSteps(scene, find, um);
  CameraButtons(scene, find, um);
  Marker(scene, find, um);
  HiddenKeys(scene, find);
}

}  // namespace sky
