#include "scene/GalaxyListBuilder.h"

#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/TimedMessageController.h"
#include "menus/MenuGalaxySelection.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "scene/GalaxyListMenu.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {
using UI = UiBuilder;

constexpr float kRowHeight = 65.f;  // 40 pixels at a 1024 x 768 window's canvas scale
constexpr float kRowPitch = 67.f;
constexpr float kListTop = -80.f;
constexpr float kFooter = 79.f;  // below the last row, with the pager  // below the header, from the panel's top edge
const Vec4 kQuietColor{0.3f, 0.26f, 0.45f, 0.95f};

// Their keys are in the scene file's key table.
Button* Add(Scene& scene, const std::string& name, Object* parent, const UiBuilder::Place& place,
            const std::string& caption, std::function<void()> onPress, int fontSize = 28,
            Vec4 color = UiBuilder::ButtonColor, UiBuilder::ButtonParts* parts = nullptr) {
  UiBuilder::ButtonParts b = UI::CreateButton(scene, name, parent, place, caption, fontSize, color);
  b->onClick.Add(std::move(onPress));
  if (parts) *parts = b;
  return b;
}
}  // namespace

GalaxyListMenu* GalaxyListBuilder::Build(Scene& scene, const Where& where) {
  Object* menuObject = scene.CreateObject("Galaxy List Menu");  // stays active to see the start screen return
  auto* list = menuObject->AddComponent<GalaxyListMenu>();
  list->universe = where.universe;
  list->startScreen = where.startScreen;
  list->randomTemplate = where.randomTemplate;
  list->timedMessage = where.timedMessage;
  list->enterGalaxy = where.enterGalaxy;

  // Anchored to the top edge of its panel, row by row, so a taller or narrower screen only moves
  // the panel, never the rows within it.
  const float height = -kListTop + kPageSize * kRowPitch + kFooter;
  Object* panel = UI::CreatePanel(scene, "Galaxy List", where.startScreen->GetObject(),
                                  UI::At({0.5f, 0.5f}, {-330.f, 270.f}, {640.f, height}, {0.5f, 1.f}))
                      ->GetObject();
  UI::CreateText(scene, "Galaxy List Title", panel, UI::At({0.f, 1.f}, {24.f, -18.f}, {330.f, 48.f}, {0.f, 1.f}),
                 "Star Systems", 34, TextAnchor::MiddleLeft, UiBuilder::AccentColor);
  Add(
      scene, "Reload Button", panel, UI::At({1.f, 1.f}, {-20.f, -12.f}, {230.f, 65.f}, {1.f, 1.f}), "[F5]  Reload",
      [list] { list->Reload(); }, 26, kQuietColor);

  for (int i = 0; i < kPageSize; ++i) {
    UiBuilder::ButtonParts b;
    Add(
        scene, "Galaxy Slot " + std::to_string(i + 1), panel,
        UI::At({0.5f, 1.f}, {0.f, kListTop - kRowPitch * static_cast<float>(i)}, {600.f, kRowHeight}, {0.5f, 1.f}), "",
        [list, i] { list->Pick(i); }, 28, UiBuilder::ButtonColor, &b);
    list->slots.emplace_back(b.button);
    list->slotCaptions.emplace_back(b.caption);
  }

  Object* pager = UI::CreateRect(scene, "Galaxy Pager", panel,
                                 UI::At({0.5f, 0.f}, {0.f, 12.f}, {600.f, 65.f}, {0.5f, 0.f}));
  Add(
      scene, "Previous Page Button", pager, UI::At({0.f, 0.5f}, {0.f, 0.f}, {190.f, 65.f}, {0.f, 0.5f}), "[PgUp]  <",
      [list] { list->PreviousPage(); }, 26, kQuietColor);
  list->txtPage = UI::CreateText(scene, "Page Text", pager, UI::At({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 65.f}), "", 26);
  Add(
      scene, "Next Page Button", pager, UI::At({1.f, 0.5f}, {0.f, 0.f}, {190.f, 65.f}, {1.f, 0.5f}), ">  [PgDn]",
      [list] { list->NextPage(); }, 26, kQuietColor);
  list->pager = pager;
  list->listPanel = panel->GetComponent<RectTransform>();
  list->headerHeight = -kListTop;
  list->rowPitch = kRowPitch;
  list->footerHeight = kFooter;

  // Above the version in the lower right: a full page of systems reaches down to the orbit
  // read-out on the left. Up to three lines.
  list->txtProblems = UI::CreateText(scene, "Galaxy Problems Text", where.startScreen->GetObject(),
                                     UI::At({1.f, 0.f}, {-24.f, 66.f}, {860.f, 80.f}, {1.f, 0.f}), "", 22,
                                     TextAnchor::LowerRight, {1.f, 0.6f, 0.5f, 1.f});

  // Over the view above the game's banner and the message line: the corners hold the missile
  // and camera panels.
  Object* keep = Add(
                     scene, "Keep System Button", where.gameControl,
                     UI::At({0.5f, 0.f}, {0.f, 220.f}, {340.f, 64.f}, {0.5f, 0.f}), "[S]  Keep System",
                     [list] { list->KeepSystem(); }, 28, kQuietColor)
                     ->GetObject();
  keep->SetActive(false);
  list->keepButton = keep;
  return list;
}

}  // namespace sky
