#include "scene/OrientationLayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menus/AutoRotateExternalActions.h"
#include "menus/AutoRotateSetRectTransform.h"
#include "menus/AutoRotateSetTextFont.h"
#include "menus/GameOrientationManager.h"
#include "hud/BodyLabels.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/AdBannerDock.h"
#include "scene/CompactLayout.h"
#include "scene/GalaxyListMenu.h"
#include "scene/StackLayout.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;
using Place = UiBuilder::Place;
using Settings = AutoRotateSetRectTransform::RectTransformSettings;
using Arrangement = StackLayout::Arrangement;

// No text in portrait under 12 pixels on the smallest phone screen, 480 x 854 (0.445 pixels a unit).
constexpr int PortraitMinFont = 27;

Object* FindBelow(Object& root, std::string_view name) {
  if (root.name == name) return &root;
  for (const auto& child : root.Children())
    if (Object* found = FindBelow(*child, name)) return found;
  return nullptr;
}

// A record that puts a rect where `place` says while keeping the pivot it has: offsets go in
// before the pivot, so a record with another pivot would land off its mark.
Settings Record(const Place& place, Vec2 pivot) {
  Settings s;
  s.anchorMin = place.anchorMin;
  s.anchorMax = place.anchorMax;
  s.pivot = pivot;
  s.offsetMin = place.position - place.size * place.pivot;
  s.offsetMax = s.offsetMin + place.size;
  s.anchoredPosition = s.offsetMin + place.size * pivot;
  s.anchoredPosition3D = {s.anchoredPosition, 0.f};
  return s;
}

// What the compact layout changes, and how each change is taken back.
struct CompactSteps {
  std::vector<std::function<void()>> on, off;
};

bool InPortrait() {
  const GameOrientationManager* m = GameOrientationManager::Instance();
  return m && m->GetOrientation() == ScreenOrientation::Portrait;
}

// Puts a record in, the pivot first: a record keeps the rect's own pivot, so its offsets land
// where they say.
void Put(RectTransform& rt, const Settings& s, bool sized) {
  auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
  const Settings now = Settings::Of(rt);
  if (near(now.pivot, s.pivot) && near(now.anchorMin, s.anchorMin) && near(now.anchorMax, s.anchorMax) &&
      (sized ? near(now.offsetMin, s.offsetMin) && near(now.offsetMax, s.offsetMax)
             : near(now.anchoredPosition, s.anchoredPosition)))
    return;  // held every frame: a rect already in place is not touched
  rt.pivot = s.pivot;
  rt.anchorMax = s.anchorMax;
  rt.anchorMin = s.anchorMin;
  if (sized) {
    rt.SetOffsetMax(s.offsetMax);
    rt.SetOffsetMin(s.offsetMin);
  } else {
    rt.anchoredPosition = s.anchoredPosition;
  }
}

class Layouts {
 public:
  Layouts(Object& canvas, CompactSteps& compact) : canvas(canvas), compact(compact) {}

  Object* Find(std::string_view name) const {
    Object* o = FindBelow(canvas, name);
    // A renamed widget keeps its landscape layout; say so rather than fail the scene.
    if (!o) DevLog::Write("Portrait layout: no widget named '" + std::string(name) + "'");
    return o;
  }

  // The compact layout's place of a widget; leaving it puts back the landscape one, and a turn
  // to portrait leaves a widget that turns to its portrait place alone. Held every frame: a
  // hidden screen's widgets take their landscape places when first shown.
  void CompactRect(std::string_view name, const Place& place, bool sized = true) const {
    Object* o = Find(name);
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Ref<RectTransform> ref = rt;
    const Settings landscape = Settings::Of(*rt), small = Record(place, rt->pivot);
    compact.on.push_back([ref, small, sized] {
      if (ref) Put(*ref, small, sized);
    });
    compact.off.push_back([ref, landscape, sized] {
      if (!ref || (InPortrait() && ref->GetObject()->GetComponent<AutoRotateSetRectTransform>())) return;
      Put(*ref, landscape, sized);
    });
  }

  void CompactFont(std::string_view name, int size) const {
    Object* o = Find(name);
    if (auto* text = o ? o->GetComponent<Text>() : nullptr) CompactFont(*text, size);
  }
  void CompactFont(Text& text, int size) const {
    Ref<Text> ref = &text;
    const int landscape = text.fontSize;
    compact.on.push_back([ref, size] {
      if (ref && ref->fontSize != size) ref->fontSize = size;
    });
    compact.off.push_back([ref, landscape] {
      if (!ref || (InPortrait() && ref->GetObject()->GetComponent<AutoRotateSetTextFont>())) return;
      ref->fontSize = landscape;
    });
  }
  // Every caption right below the buttons of `holder`.
  void CompactCaptions(std::string_view holder, int size) const {
    if (Object* h = Find(holder))
      for (const auto& child : h->Children())
        if (child->GetComponent<Button>())
          for (const auto& part : child->Children())
            if (auto* text = part->GetComponent<Text>()) CompactFont(*text, size);
  }

  void CompactStack(std::string_view name, const Arrangement& small) const {
    Object* o = Find(name);
    auto* stack = o ? o->GetComponent<StackLayout>() : nullptr;
    if (!stack) return;
    Ref<StackLayout> ref = stack;
    const Arrangement landscape = stack->turnsWithScreen ? stack->landscape : stack->arrangement;
    compact.on.push_back([ref, small] {
      if (ref && ref->arrangement.cellSize != small.cellSize) ref->Use(small);
    });
    compact.off.push_back([ref, landscape] {
      if (ref && !InPortrait()) ref->Use(landscape);
    });
  }

  void CompactBannerDock(std::string_view name, Vec2 anchor, Vec2 pivot) const {
    Object* o = FindBelow(canvas, name);
    auto* dock = o ? o->GetComponent<AdBannerDock>() : nullptr;
    if (!dock) return;
    dock->compactAnchor = anchor;
    dock->compactPivot = pivot;
    Ref<AdBannerDock> ref = dock;
    compact.on.push_back([ref] {
      if (ref) ref->compact = true;
    });
    compact.off.push_back([ref] {
      if (ref) ref->compact = false;
    });
  }

  void CompactPageRows(Object* listObject, int rows) const {
    auto* list = listObject ? listObject->GetComponent<GalaxyListMenu>() : nullptr;
    if (!list) return;
    Ref<GalaxyListMenu> ref = list;
    compact.on.push_back([ref, rows] {
      if (ref && ref->pageRows != rows) ref->SetPageRows(rows);
    });
    compact.off.push_back([ref] {
      if (ref) ref->SetPageRows(0);
    });
  }

 private:
  Object& canvas;
  CompactSteps& compact;
};

Arrangement Column(Vec2 anchor, Vec2 pivot, Vec2 position, int columns, Vec2 cell, Vec2 spacing, float padding) {
  Arrangement a;
  a.anchor = anchor;
  a.pivot = pivot;
  a.position = position;
  a.columns = columns;
  a.cellSize = cell;
  a.spacing = spacing;
  a.padding = padding;
  return a;
}

// A short landscape canvas (780 units at the least, a 640 x 480 window at the scale where a
// 65-unit button is 40 pixels and 20-unit text 12): the play's side panels stand tighter in
// one column on the left, the actions in two columns on the right, the middle open between
// them; the start screen shows fewer systems a page; dialogs fit the height.
void Compact(const Layouts& l, Scene& scene) {
  const Vec2 topLeft{0.f, 1.f}, top{0.5f, 1.f}, topRight{1.f, 1.f}, bottomLeft{0.f, 0.f}, bottomRight{1.f, 0.f};
  // Play, left column: the names and the card, the missiles, the camera, the meter.
  l.CompactRect("Galaxy Text", UI::At(topLeft, {30.f, -10.f}, {900.f, 46.f}, topLeft));
  l.CompactFont("Galaxy Text", 36);
  l.CompactRect("Body Text", UI::At(topLeft, {30.f, -58.f}, {1100.f, 38.f}, topLeft));
  l.CompactFont("Body Text", 28);
  l.CompactRect("Body Card Kind", UI::At(topLeft, {30.f, -100.f}, {320.f, 26.f}, topLeft));
  l.CompactRect("Body Card Health Bar", UI::At(topLeft, {360.f, -108.f}, {200.f, 10.f}, topLeft));
  l.CompactRect("Body Card Satellites", UI::At(topLeft, {30.f, -126.f}, {700.f, 26.f}, topLeft));
  l.CompactRect("Body Card Orbit", UI::At(topLeft, {30.f, -152.f}, {700.f, 26.f}, topLeft));
  constexpr float column = 420.f, button = 65.f;
  l.CompactRect("Missile Panel", UI::At(topLeft, {10.f, -186.f}, {column, 108.f}, topLeft));
  l.CompactRect("Missile Title", UI::At(topLeft, {14.f, -2.f}, {300.f, 32.f}, topLeft));
  l.CompactFont("Missile Title", 22);
  const float half = (column - 22.f) / 2.f;
  l.CompactRect("Fire Missile Button", UI::At(topLeft, {8.f, -36.f}, {half, button}, topLeft));
  l.CompactRect("Next Missile Button", UI::At(topRight, {-8.f, -36.f}, {half, button}, topRight));
  l.CompactCaptions("Missile Panel", 20);
  l.CompactRect("Camera Panel", UI::At(topLeft, {10.f, -302.f}, {column, 238.f}, topLeft));
  l.CompactRect("Camera Title", UI::At(top, {0.f, -2.f}, {400.f, 36.f}, top));
  l.CompactFont("Camera Title", 26);
  const char* sliders[] = {"Sideway", "Elevation", "Field of View"};
  for (int i = 0; i < 3; ++i) {
    const float y = -38.f - 66.f * static_cast<float>(i);
    l.CompactRect(std::string(sliders[i]) + " Label", UI::At(top, {0.f, y}, {380.f, 26.f}, top));
    l.CompactFont(std::string(sliders[i]) + " Label", 20);
    l.CompactRect(std::string(sliders[i]) + " Slider", UI::At(top, {0.f, y - 26.f}, {380.f, 38.f}, top));
  }
  l.CompactRect("Meter Panel", UI::At(bottomLeft, {10.f, 48.f}, {column, 178.f}, bottomLeft));
  l.CompactRect("Meter Title", UI::At(topLeft, {14.f, -2.f}, {200.f, 32.f}, topLeft));
  l.CompactFont("Meter Title", 22);
  l.CompactRect("Meter Area", UI::At(top, {0.f, -36.f}, {400.f, 64.f}, top));
  l.CompactRect("Next Meter Button", UI::At(bottomLeft, {8.f, 8.f}, {half, button}, bottomLeft));
  l.CompactRect("Show Hide Meter Button", UI::At(bottomRight, {-8.f, 8.f}, {half, button}, bottomRight));
  l.CompactCaptions("Meter Panel", 20);
  // The log under them all, in the middle.
  l.CompactRect("Message Log Text", UI::At({0.5f, 0.f}, {0.f, 4.f}, {880.f, 40.f}, {0.5f, 0.f}));
  l.CompactFont("Message Log Text", 22);
  // Right: the clock and the view switches on top, the actions below them.
  l.CompactRect("Clock Text", UI::At(topRight, {-12.f, -14.f}, {110.f, 44.f}, topRight));
  l.CompactFont("Clock Text", 30);
  l.CompactRect("View Panel", UI::At(topRight, {-130.f, -8.f}, {420.f, 73.f}, topRight));
  l.CompactRect("Orbits Button", UI::At({0.f, 0.5f}, {4.f, 0.f}, {204.f, button}, {0.f, 0.5f}));
  l.CompactRect("Labels Button", UI::At({1.f, 0.5f}, {-4.f, 0.f}, {204.f, button}, {1.f, 0.5f}));
  l.CompactCaptions("View Panel", 22);
  // Nine rows of two reach from below the switches to the log.
  Arrangement actions = Column(topRight, topRight, {-8.f, -88.f}, 2, {214.f, button}, {6.f, 6.f}, 6.f);
  actions.minCellHeight = button;
  actions.minCellPixels = 40.f;
  l.CompactStack("Action Panel", actions);
  l.CompactCaptions("Action Panel", 22);
  // The banner stands between the columns when there is room (a wide window), and otherwise
  // steps aside.
  l.CompactBannerDock("Game Playing Banner", {0.5f, 0.095f}, {0.5f, 0.f});
  l.CompactRect("Snapshot Body Text", UI::At(bottomLeft, {30.f, 134.f}, {700.f, 44.f}, bottomLeft));

  // The start screen: a shorter title, the list on the left with five systems a page, the other
  // buttons on the right, the banner low on the right.
  l.CompactRect("Title Text", UI::At(top, {0.f, -10.f}, {1000.f, 90.f}, top));
  l.CompactFont("Title Text", 72);
  l.CompactRect("Subtitle Text", UI::At(top, {0.f, -98.f}, {1000.f, 40.f}, top));
  l.CompactFont("Subtitle Text", 26);
  l.CompactRect("Galaxy List", UI::At(topLeft, {326.f, -140.f}, {640.f, 498.f}, top), false);
  l.CompactPageRows(scene.Find("Galaxy List Menu"), 5);
  Arrangement start = Column(topRight, topRight, {-10.f, -140.f}, 1, {350.f, button}, {8.f, 8.f}, 12.f);
  start.minCellHeight = button;
  l.CompactStack("Galaxy Buttons", start);
  l.CompactFont("Vista Orbit Text", 20);
  l.CompactBannerDock("Level Transit Banner", {0.99f, 0.08f}, {1.f, 0.f});

  // Dialogs within 780 units.
  l.CompactRect("Chaos Panel", UI::At({0.5f, 0.5f}, {0.f, 0.f}, {900.f, 640.f}));
  l.CompactRect("About Panel", UI::At({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 760.f}));
  l.CompactRect("About Title", UI::At(top, {0.f, -16.f}, {960.f, 70.f}, top));
  l.CompactRect("History Panel", UI::At({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 760.f}));
}

// Every text below `root` at PortraitMinFont at least in portrait, built ones and the body
// labels made at run time alike. A line that grows past a short rect overflows it rather than
// being dropped.
void PortraitTextFloor(Object& root) {
  if (auto* labels = root.GetComponent<BodyLabels>()) {
    Ref<BodyLabels> ref = labels;
    const int landscape = labels->fontSize;
    auto* turn = root.AddComponent<AutoRotateExternalActions>();
    turn->LandscapeOrientation.Add([ref, landscape] {
      if (ref) ref->fontSize = landscape;
    });
    turn->PortraitOrientation.Add([ref, landscape] {
      if (ref) ref->fontSize = std::max(landscape, PortraitMinFont);
    });
  }
  auto* text = root.GetComponent<Text>();
  auto* font = root.GetComponent<AutoRotateSetTextFont>();
  const int portrait = font ? font->portraitFontSettings.fontSize : text ? text->fontSize : PortraitMinFont;
  if (text && portrait < PortraitMinFont) {
    if (!font) {
      font = root.AddComponent<AutoRotateSetTextFont>();
      font->setStyle = font->setColor = false;
      font->landscapeFontSettings.fontSize = text->fontSize;
    }
    font->portraitFontSettings.fontSize = PortraitMinFont;
    if (text->text.find('\n') == std::string::npos) text->verticalOverflow = VerticalWrapMode::Overflow;
  }
  for (const auto& child : root.Children()) PortraitTextFloor(*child);
}

}  // namespace

void OrientationLayoutBuilder::Build(Scene& scene, Object& canvas) {
  CompactSteps steps;
  const Layouts l(canvas, steps);
  // The rects still stand as built, in their landscape places.
  Compact(l, scene);
  PortraitTextFloor(canvas);
  // Last in the scene, so its first frame and its answer to a turn follow every other reaction's.
  auto* compact = scene.CreateObject("Compact Layout")->AddComponent<CompactLayout>();
  compact->canvas = canvas.GetComponent<Canvas>();
  for (auto& step : steps.on) compact->CompactOn.Add(std::move(step));
  for (auto& step : steps.off) compact->CompactOff.Add(std::move(step));
}

}  // namespace sky
