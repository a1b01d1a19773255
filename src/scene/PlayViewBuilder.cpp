/*
 * Adds the extras of play to a canvas whose menus already exist: focus brackets, body card,
 * message history, text plates, ad ordering, hidden-control keys and the free play area. The steps
 * look widgets up by name through a Finder, adjust them or hang new ones beside them, and fill in
 * the pointers of the components they attach. A missing widget is logged and the part that needs
 * it is left out. History has to run before AdLayer and HiddenKeys, because both look up the
 * "History Menu" it creates.
 */
#include "scene/PlayViewBuilder.h"

#include <string>
#include <utility>
#include <string_view>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/LaunchPad.h"
#include "hud/BodyCard.h"
#include "hud/FocusMarker.h"
#include "hud/MessageHistory.h"
#include "hud/ScrollingMessageController.h"
#include "hud/TextPlate.h"
#include "menus/MenuHistory.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "scene/AdBannerDock.h"
#include "scene/AdLayerOrder.h"
#include "scene/HiddenControlKeys.h"
#include "scene/PlayArea.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

// Depth-first search that tests a child before its descendants, so with duplicate names the first
// in tree order wins. The root itself is not tested, and null means no match.
Object* FindBelow(Object& root, std::string_view name) {
  for (const auto& child : root.Children()) {
    if (child->name == name) return child.get();
    if (Object* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Wraps FindBelow for one canvas and logs each miss, so a renamed widget shows up in the log. It
// keeps a reference, so the canvas must outlive it.
class Finder {
 public:
  explicit Finder(Object& canvas) : canvas(canvas) {}
  Object* operator()(std::string_view name) const {
    Object* o = FindBelow(canvas, name);
    if (!o) DevLog::Write("Play view: no widget named '" + std::string(name) + "'");
    return o;
  }

 private:
  Object& canvas;
};

// Brackets round the body in focus, over the labels and under every panel, shown in play only.
void Marker(Scene& scene, const Finder& find, UniverseManager& um) {
  Object* hud = find("HUD");
  if (!hud) return;
  Object* layer = UI::CreateRect(scene, "Focus Marker", hud, UI::Stretch());
  // Index 0 puts the layer before the HUD's other children, so they are drawn over the brackets.
  layer->SetSiblingIndex(0);
  auto* marker = layer->AddComponent<FocusMarker>();
  marker->universe = &um;
  marker->shownWith = find("Game Control Menu");
}

// Under the body's name: what it is, its health, its satellites and its orbit. The missiles
// below make room, a little lower and shorter.
void Card(Scene& scene, const Finder& find, UniverseManager& um) {
  Object* control = find("Game Control Menu");
  if (!control) return;
  auto* card = control->AddComponent<BodyCard>();
  card->universe = &um;
  // Anchor and pivot are both the top left corner, so y is the row's top edge measured down from
  // the control's top. Rows are 26 high and start 28 apart (-130, -158, -186), which leaves a gap
  // of 2.
  auto row = [&](const char* name, float y) {
    return UI::CreateText(scene, name, control, UI::At({0.f, 1.f}, {30.f, y}, {700.f, 26.f}, {0.f, 1.f}), "", 20,
                          TextAnchor::UpperLeft);
  };
  card->txtKind = row("Body Card Kind", -130.f);
  // Shares its line with the health bar: starting at 30 and 320 wide it ends at 350, 10 short of
  // the bar at 360. The default width of 700 would run under the bar.
  card->txtKind->GetObject()->GetComponent<RectTransform>()->sizeDelta.x = 320.f;
  // Centred on the kind row: the row spans 130 to 156 below the top and the bar 138 to 148, both
  // with their middle at 143.
  Image* bar = UI::CreatePanel(scene, "Body Card Health Bar", control,
                               UI::At({0.f, 1.f}, {360.f, -138.f}, {260.f, 10.f}, {0.f, 1.f}), {0.2f, 0.22f, 0.28f, 0.9f});
  bar->raycastTarget = false;
  // Stretched over the bar as its child and filled from the left, so the card can show health by
  // the fill amount without resizing the rect.
  Image* fill = UI::CreatePanel(scene, "Body Card Health Fill", bar->GetObject(), UI::Stretch(),
                                {0.35f, 0.85f, 0.45f, 1.f});
  fill->raycastTarget = false;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
  card->imHealthFill = fill;
  card->healthBar = bar->GetObject();
  card->txtSatellites = row("Body Card Satellites", -158.f);
  card->txtOrbit = row("Body Card Orbit", -186.f);

  // Each pair is the new y position, then the new height; x and width stay as they were. The
  // card's last row ends 212 below the top (186 + 26).
  const std::pair<const char*, std::pair<float, float>> missiles[] = {
      {"Missile Panel", {-218.f, 178.f}}, {"Fire Missile Button", {-40.f, 65.f}}, {"Next Missile Button", {-109.f, 65.f}}};
  for (const auto& [name, place] : missiles)
    if (Object* o = find(name))
      if (auto* rt = o->GetComponent<RectTransform>()) {
        rt->anchoredPosition.y = place.first;
        rt->sizeDelta.y = place.second;
      }
  if (Object* title = find("Missile Title"))
    if (auto* rt = title->GetComponent<RectTransform>()) rt->sizeDelta.y = 32.f;
}

// The history over the play, opened by its button in the action column; its keys are in the
// scene file.
void History(Scene& scene, Object& canvas, const Finder& find, UniverseManager& um) {
  Object* hud = find("HUD");
  if (!hud) return;
  auto* history = hud->AddComponent<MessageHistory>();
  history->log = hud->GetComponent<ScrollingMessageController>();
  history->universe = &um;
  // The loop does not stop at a match, so the last root holding a LaunchPad is the one kept.
  for (const auto& root : scene.Roots())
    if (LaunchPad* pad = root->GetComponentInChildren<LaunchPad>(true)) history->launchPad = pad;

  Object* menuObject = UI::CreateRect(scene, "History Menu", &canvas, UI::Stretch());
  auto* menu = menuObject->AddComponent<MenuHistory>();
  menu->history = history;
  // Created before the panel so that it is drawn behind it, dimming the whole canvas.
  UI::CreatePanel(scene, "History Shade", menuObject, UI::Stretch(), {0.f, 0.f, 0.f, 0.55f});
  Object* panel = UI::CreatePanel(scene, "History Panel", menuObject, UI::At({0.5f, 0.5f}, {0.f, 0.f}, {1300.f, 860.f}),
                                  UiBuilder::ModalPanelColor)
                      ->GetObject();
  UI::CreateText(scene, "History Title", panel, UI::At({0.5f, 1.f}, {0.f, -20.f}, {700.f, 70.f}, {0.5f, 1.f}),
                 "HISTORY", 52, TextAnchor::UpperCenter, UiBuilder::AccentColor);
  menu->txtPosition = UI::CreateText(scene, "History Position", panel,
                                     UI::At({1.f, 1.f}, {-40.f, -40.f}, {260.f, 40.f}, {1.f, 1.f}), "", 26,
                                     TextAnchor::UpperRight);
  // Insets are left and bottom, then right and top. The bottom 130 clears the close button, which
  // reaches 106 (30 + 76), and the top 100 clears the title, which ends at 90 (20 + 70).
  Object* list = UI::CreateRect(scene, "History List", panel, UI::Stretch({40.f, 130.f}, {40.f, 100.f}));
  menu->listArea = list->GetComponent<RectTransform>();
  menu->txtEntries = UI::CreateText(scene, "History Entries", list, UI::Stretch(), "", 28, TextAnchor::UpperLeft);
  // Tied to the list's height: 860 - 130 - 100 = 630, which gives 35 for each of 18 rows at font
  // size 28. Change the panel, the insets or the font and this number needs checking.
  menu->rows = 18;
  // Its key is in the scene file's key table.
  UiBuilder::ButtonParts close = UI::CreateButton(scene, "History Close Button", panel,
                                                  UI::At({0.5f, 0.f}, {0.f, 30.f}, {360.f, 76.f}, {0.5f, 0.f}), "Close");
  close->onClick.Add([menu] { menu->ShowMenu(false); });
  // Starts closed. FindBelow does not look at the active state, so later steps still find the menu
  // by name.
  menuObject->SetActive(false);
}

// Banners below every dialog; the full-screen ads over everything.
void AdLayer(Scene& scene, const Finder& find) {
  Object* adsCanvas = nullptr;
  // Both the name and a Canvas component are required, so another root called "Ads" is not taken.
  for (const auto& root : scene.Roots())
    if (root->name == "Ads" && root->GetComponent<Canvas>()) adsCanvas = root.get();
  if (!adsCanvas) return;  // no house ads in this build of the scene
  auto* order = scene.CreateObject("Ad Layer Order")->AddComponent<AdLayerOrder>();
  order->ads = adsCanvas->GetComponent<Canvas>();
  // Copies the ads canvas's sorting order as it stands at build time, so any change to that order
  // has to come before this step.
  order->overOrder = order->ads->sortingOrder;
  for (const char* dialog : {"Pause Menu", "About Menu", "Chaos Parameters Menu", "History Menu"})
    if (Object* o = find(dialog)) order->dialogs.emplace_back(o);
  // These sit below the ads root, not the canvas that `find` searches. Calling FindBelow directly
  // also means a missing one is not logged.
  for (const char* ad : {"Ad Interstitial", "Ad Rewarded"})
    if (Object* o = FindBelow(*adsCanvas, ad)) order->fullScreenAds.emplace_back(o);
}

// Dark plates under the timed messages and the start screen's skipped-file line.
void Plates(Scene& scene, const Finder& find) {
  for (const char* name : {"Timed Message Text", "Galaxy Problems Text"}) {
    Object* o = find(name);
    auto* text = o ? o->GetComponent<Text>() : nullptr;
    if (!text) continue;
    // Made a sibling of the text so that it can be ordered before it. The 10 by 10 size is only a
    // starting value, and the image stays disabled until something enables it.
    Image* image = UI::CreatePanel(scene, std::string(name) + " Plate", o->Parent(), UI::At({0.5f, 0.5f}, {0.f, 0.f},
                                   {10.f, 10.f}), {0.02f, 0.03f, 0.06f, 0.78f});
    image->raycastTarget = false;
    image->SetEnabled(false);
    image->GetObject()->SetSiblingIndex(o->SiblingIndex());  // drawn before the text
    image->GetObject()->AddComponent<TextPlate>()->text = text;
  }
}

// Icons keep off their buttons' captions: the caption is centred in the room the icon leaves.
void Icons(const Finder& find) {
  const std::pair<const char*, const char*> buttons[] = {{"Next Satellite Button", "[N]  Next Satellite"},
                                                         {"Next Missile Button", "[J]  Next Missile"}};
  for (const auto& [button, caption] : buttons) {
    Object* b = find(button);
    if (!b) continue;
    for (const auto& child : b->Children()) {
      auto* rt = child->GetComponent<RectTransform>();
      if (!rt) continue;
      // Text is tested first, so a child with both components counts as the caption. The caption
      // spans the button with insets of 8 left and 60 right, the latter leaving 20 spare beside
      // the 40 wide icon.
      if (auto* text = child->GetComponent<Text>()) {
        text->text = caption;
        rt->anchorMin = {0.f, 0.f};
        rt->anchorMax = {1.f, 1.f};
        rt->SetOffsetMin({8.f, 2.f});
        rt->SetOffsetMax({-60.f, -2.f});
      } else if (child->GetComponent<Image>()) {
        rt->sizeDelta = {40.f, 40.f};  // within the shortest button
      }
    }
  }
}

// The start screen's banner gives way to a full page of systems on a phone held upright.
void BannerRoom(const Finder& find) {
  Object* dock = find("Level Transit Banner");
  auto* d = dock ? dock->GetComponent<AdBannerDock>() : nullptr;
  if (!d) return;
  for (const char* name : {"Galaxy List", "Galaxy Buttons"})
    if (Object* o = find(name)) d->keepClearOf.emplace_back(o->GetComponent<RectTransform>());
}

// Gathers the rects that cover part of the view. The banner is looked for among the direct
// children of the "Ads" root, since it does not belong to the canvas that `find` searches.
void Area(Scene& scene, const Finder& find, UniverseManager& um) {
  auto* area = scene.CreateObject("Play Area")->AddComponent<PlayArea>();
  area->shownWith = find("Game Control Menu");
  area->universe = &um;
  for (const char* name : {"Action Panel", "Camera Panel", "Meter Panel", "Missile Panel", "View Panel"})
    if (Object* o = find(name)) area->blockers.emplace_back(o->GetComponent<RectTransform>());
  for (const auto& root : scene.Roots())
    if (root->name == "Ads" && root->GetComponent<Canvas>())
      for (const auto& child : root->Children())
        if (child->name == "Ad Banner") area->blockers.emplace_back(child->GetComponent<RectTransform>());
}

void HiddenKeys(Scene& scene, const Finder& find) {
  auto* keys = scene.CreateObject("Hidden Control Keys")->AddComponent<HiddenControlKeys>();
  keys->controls = find("Game Control Menu");
  keys->hiddenView = find("Snapshot Overlay");
  for (const char* dialog : {"Pause Menu", "About Menu", "Chaos Parameters Menu", "History Menu"})
    if (Object* o = find(dialog)) keys->blockers.emplace_back(o);
  // N and J are the keys named in the captions that Icons writes, so a changed key has to be
  // changed in both places.
  keys->keys = {KeyCode::Tab, KeyCode::O, KeyCode::L, KeyCode::V, KeyCode::G, KeyCode::N, KeyCode::R,
                KeyCode::F,   KeyCode::J, KeyCode::Z, KeyCode::X, KeyCode::Equals, KeyCode::Minus};
}

}  // namespace

void PlayViewBuilder::Build(Scene& scene, Object& canvas, UniverseManager& um) {
  const Finder find(canvas);
  Marker(scene, find, um);
  Card(scene, find, um);
  // Keep this ahead of AdLayer and HiddenKeys: run later, the history menu would be logged as
  // missing and left out of their dialog lists.
  History(scene, canvas, find, um);
  AdLayer(scene, find);
  Plates(scene, find);
  Icons(find);
  BannerRoom(find);
  HiddenKeys(scene, find);
}

void PlayViewBuilder::BuildPlayArea(Scene& scene, Object& canvas, UniverseManager& um) {
  Area(scene, Finder(canvas), um);
}

}  // namespace sky
