#include "scene/MeterPanelBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "followers/InstantMotion.h"
#include "followers/MotionOffset.h"
#include "hud/BarMeterXYZ.h"
#include "hud/CrossBarRadialFillMeterXYZ.h"
#include "hud/MeterPanelManager.h"
#include "hud/WiperBarMeterXYZ.h"
#include "hud/WiperRadialFillMeterXYZ.h"
#include "platform/Scene.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/RawImage.h"
#include "scene/ButtonShortcut.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

const Vec4 PositiveColor{0.35f, 0.82f, 1.f, 1.f};  // motion towards +X, +Y, +Z
const Vec4 NegativeColor{1.f, 0.52f, 0.28f, 1.f};  // motion towards -X, -Y, -Z
const Vec4 TrackColor{1.f, 1.f, 1.f, 0.09f};
const Vec4 MarkColor{0.95f, 0.97f, 1.f, 1.f};
const Vec4 NeedleColor{1.f, 0.85f, 0.4f, 1.f};
constexpr float DialRadius = 78.f;  // canvas units of a full-scale needle

// A disc (filled) or a ring, white on clear, for the dots and the dial.
Texture* Disc(const std::string& name, bool ring) {
  constexpr int n = 64;
  auto t = std::make_unique<Texture>(name, n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float outer = std::clamp(31.5f - r, 0.f, 1.f);
      const float inner = ring ? std::clamp(r - 29.f, 0.f, 1.f) : 1.f;
      t->SetPixel(x, y, {1.f, 1.f, 1.f, outer * inner});
    }
  }
  return TextureLibrary::Add(std::move(t));
}

Image* Shape(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
             Vec2 size, Vec4 color) {
  UI::Place p;
  p.anchorMin = anchorMin;
  p.anchorMax = anchorMax;
  p.pivot = pivot;
  p.size = size;
  Image* image = UI::CreatePanel(scene, name, parent, p, color);
  image->raycastTarget = false;
  return image;
}

// One vertical bar pair about the meter's middle at `cx` (fraction of its width): the
// positive side fills up from the middle, the negative side down.
void VerticalPair(Scene& scene, Object* meter, const std::string& axis, float cx, float width, Ref<Image>& neg,
                  Ref<Image>& pos) {
  Shape(scene, axis + " Track", meter, {cx, 0.f}, {cx, 1.f}, {0.5f, 0.5f}, {width, -12.f}, TrackColor);
  Image* p = Shape(scene, axis + " Positive", meter, {cx, 0.5f}, {cx, 1.f}, {0.5f, 0.f}, {width, -6.f}, PositiveColor);
  Image* n = Shape(scene, axis + " Negative", meter, {cx, 0.f}, {cx, 0.5f}, {0.5f, 1.f}, {width, -6.f}, NegativeColor);
  for (Image* i : {p, n}) {
    i->type = Image::Type::Filled;
    i->fillMethod = Image::FillMethod::Vertical;
  }
  p->fillOrigin = static_cast<int>(Image::OriginVertical::Bottom);
  n->fillOrigin = static_cast<int>(Image::OriginVertical::Top);
  neg = n;
  pos = p;
}

// The X bar pair across the middle: positive fills right, negative left.
void HorizontalPair(Scene& scene, Object* meter, float height, Ref<Image>& neg, Ref<Image>& pos) {
  Shape(scene, "X Track", meter, {0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {-16.f, height}, TrackColor);
  Image* p = Shape(scene, "X Positive", meter, {0.5f, 0.5f}, {1.f, 0.5f}, {0.f, 0.5f}, {-8.f, height}, PositiveColor);
  Image* n = Shape(scene, "X Negative", meter, {0.f, 0.5f}, {0.5f, 0.5f}, {1.f, 0.5f}, {-8.f, height}, NegativeColor);
  for (Image* i : {p, n}) {
    i->type = Image::Type::Filled;
    i->fillMethod = Image::FillMethod::Horizontal;
  }
  p->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
  n->fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
  neg = n;
  pos = p;
}

// Z as two translucent boxes centred in the meter; the meter moves their anchors.
void RadialPair(Scene& scene, Object* meter, Ref<RawImage>& neg, Ref<RawImage>& pos) {
  const std::pair<const char*, Vec4> sides[] = {{"Z Negative", NegativeColor}, {"Z Positive", PositiveColor}};
  for (const auto& [name, color] : sides) {
    Object* o = UI::CreateRect(scene, name, meter, UI::Stretch());
    o->GetComponent<RectTransform>()->anchorMin = o->GetComponent<RectTransform>()->anchorMax = Vec2(0.5f);
    auto* raw = o->AddComponent<RawImage>();
    raw->color = Vec4(Vec3(color), 0.45f);
    raw->raycastTarget = false;
    (std::string(name) == "Z Negative" ? neg : pos) = raw;
  }
}

void Label(Scene& scene, Object* meter, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
           TextAnchor align = TextAnchor::MiddleCenter, int size = 20) {
  Text* t = UI::CreateText(scene, name, meter, UI::At(anchor, position, {90.f, 24.f}, {0.5f, 0.5f}), text, size, align);
  t->raycastTarget = false;
}

// The style's name on the panel's title row, just above the meter; it goes with its meter.
void Caption(Scene& scene, Object* meter, const std::string& text) {
  Text* t = UI::CreateText(scene, "Style Text", meter, UI::At({1.f, 1.f}, {0.f, 6.f}, {300.f, 26.f}, {1.f, 0.f}), text,
                           20, TextAnchor::LowerRight);
  t->color = {0.75f, 0.8f, 0.9f, 1.f};
  t->raycastTarget = false;
}

Object* Meter(Scene& scene, Object* area, const std::string& name) {
  Object* o = UI::CreateRect(scene, name, area, UI::Stretch());
  return o;
}

// A needle about a pivot at `at` (fraction of the meter), its dial ring and its zero dot.
template <class Wiper>
void Needle(Scene& scene, Object* meter, Vec2 at, Texture* disc, Texture* ring, Wiper& w) {
  Image* dial = Shape(scene, "Dial", meter, at, at, {0.5f, 0.5f}, Vec2(2.f * DialRadius), {1.f, 1.f, 1.f, 0.22f});
  dial->sprite = ring;
  Shape(scene, "Dial Horizontal", meter, at, at, {0.5f, 0.5f}, {2.f * DialRadius, 2.f}, TrackColor);
  Shape(scene, "Dial Vertical", meter, at, at, {0.5f, 0.5f}, {2.f, 2.f * DialRadius}, TrackColor);
  // The pivot dot goes under the needle, so even a short needle shows which way it points.
  Image* dot = Shape(scene, "Zero Dot", meter, at, at, {0.5f, 0.5f}, {8.f, 8.f}, MarkColor);
  dot->sprite = disc;
  Object* pivot = UI::CreateRect(scene, "Needle Pivot", meter, UI::At(at, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}));
  Image* arm = Shape(scene, "Needle Arm", pivot, Vec2(0.5f), Vec2(0.5f), {0.f, 0.5f}, {DialRadius, 4.f}, NeedleColor);
  arm->GetObject()->SetLocalScale({0.f, 1.f, 1.f});
  w.meterNeedleArm = arm->GetObject();
  w.meterNeedlePivot = pivot;
  w.zeroDot = dot;
  w.xyMax = MeterPanelBuilder::FullScale;
  w.zMax = MeterPanelBuilder::FullScale;
}

Button* AddButton(Scene& scene, const std::string& name, Object* parent, const UI::Place& place,
                  const std::string& caption, KeyCode key, std::function<void()> onPress) {
  return UI::CreateKeyButton(scene, name, parent, place, caption, key, std::move(onPress), 26);
}

}  // namespace

MeterPanelManager* MeterPanelBuilder::Build(Scene& scene, Object& controlMenu, UniverseManager& um,
                                            Object& cameraAnchor, VirtualCamera& rig) {
  // The sensor rides on what the rig tracks, so the meter reads the body in focus. The rig
  // itself follows a trailing point a little behind that motion; the sensor stays on the
  // anchor, so the lag never reaches the readings.
  auto* motion = cameraAnchor.AddComponent<InstantMotion>();
  um.imFlyingObject = motion;
  Object* lag = scene.CreateObject("Camera Lag", &cameraAnchor);
  auto* offset = cameraAnchor.AddComponent<MotionOffset>();
  offset->offsetingObject = lag;
  offset->motionOffset = 40.f;  // scene units; the body drifts a little ahead of the screen's centre
  rig.follow = lag;

  Texture* disc = Disc("Meter Dot", false);
  Texture* ring = Disc("Meter Dial", true);

  Image* panelImage = UI::CreatePanel(scene, "Meter Panel", &controlMenu,
                                      UI::At({0.f, 0.f}, {20.f, 16.f}, {420.f, 316.f}, {0.f, 0.f}));
  Object* panel = panelImage->GetObject();
  UI::CreateText(scene, "Meter Title", panel, UI::At({0.f, 1.f}, {14.f, -4.f}, {200.f, 38.f}, {0.f, 1.f}), "Velocity",
                 26, TextAnchor::UpperLeft, UiBuilder::AccentColor)
      ->raycastTarget = false;
  Object* area = UI::CreateRect(scene, "Meter Area", panel,
                                UI::At({0.5f, 1.f}, {0.f, -42.f}, {400.f, 120.f}, {0.5f, 1.f}));

  // Bars: X, Y and Z side by side, the zero bar across their middles.
  Object* barsObject = Meter(scene, area, "Bar Meter");
  auto* bars = barsObject->AddComponent<BarMeterXYZ>();
  const char* axes[] = {"X", "Y", "Z"};
  Ref<Image>* pairs[3][2] = {
      {&bars->meterXNeg, &bars->meterXPos}, {&bars->meterYNeg, &bars->meterYPos}, {&bars->meterZNeg, &bars->meterZPos}};
  for (int i = 0; i < 3; ++i) {
    const float cx = 0.24f + 0.28f * static_cast<float>(i);
    VerticalPair(scene, barsObject, axes[i], cx, 46.f, *pairs[i][0], *pairs[i][1]);
    Label(scene, barsObject, std::string(axes[i]) + " Label", axes[i], {cx, 0.5f}, {-44.f, 14.f});
  }
  bars->zeroBar = Shape(scene, "Zero Bar", barsObject, {0.08f, 0.5f}, {0.92f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f},
                        MarkColor);
  bars->xMax = bars->yMax = bars->zMax = FullScale;
  Caption(scene, barsObject, "Bars: X  Y  Z");

  // Cross: X across, Y up and down, Z as the box behind them.
  Object* crossObject = Meter(scene, area, "Cross Meter");
  auto* cross = crossObject->AddComponent<CrossBarRadialFillMeterXYZ>();
  RadialPair(scene, crossObject, cross->meterZNeg, cross->meterZPos);
  HorizontalPair(scene, crossObject, 20.f, cross->meterXNeg, cross->meterXPos);
  VerticalPair(scene, crossObject, "Y", 0.5f, 20.f, cross->meterYNeg, cross->meterYPos);
  Label(scene, crossObject, "X Label", "+X", {1.f, 0.5f}, {-24.f, 22.f});
  Label(scene, crossObject, "Y Label", "+Y", {0.5f, 1.f}, {30.f, -14.f});
  Label(scene, crossObject, "Z Label", "Z box", {0.f, 1.f}, {34.f, -14.f});
  Image* crossDot = Shape(scene, "Zero Dot", crossObject, Vec2(0.5f), Vec2(0.5f), {0.5f, 0.5f}, {10.f, 10.f},
                          MarkColor);
  crossDot->sprite = disc;
  cross->zeroDot = crossDot;
  cross->xMax = cross->yMax = cross->zMax = FullScale;
  Caption(scene, crossObject, "Cross: X Y, Z box");

  // Needle for X and Y, Z as a bar pair beside it.
  Object* wiperBarObject = Meter(scene, area, "Wiper Bar Meter");
  auto* wiperBar = wiperBarObject->AddComponent<WiperBarMeterXYZ>();
  Needle(scene, wiperBarObject, {0.36f, 0.5f}, disc, ring, *wiperBar);
  VerticalPair(scene, wiperBarObject, "Z", 0.82f, 40.f, wiperBar->meterZNeg, wiperBar->meterZPos);
  Label(scene, wiperBarObject, "Z Label", "Z", {0.82f, 0.5f}, {-38.f, 14.f});
  Caption(scene, wiperBarObject, "Needle: X Y, Z bar");

  // Needle for X and Y over the Z box.
  Object* wiperRadialObject = Meter(scene, area, "Wiper Radial Meter");
  auto* wiperRadial = wiperRadialObject->AddComponent<WiperRadialFillMeterXYZ>();
  RadialPair(scene, wiperRadialObject, wiperRadial->meterZNeg, wiperRadial->meterZPos);
  Needle(scene, wiperRadialObject, {0.5f, 0.5f}, disc, ring, *wiperRadial);
  Label(scene, wiperRadialObject, "Z Label", "Z box", {0.f, 1.f}, {34.f, -14.f});
  Caption(scene, wiperRadialObject, "Needle: X Y, Z box");

  auto* manager = panel->AddComponent<MeterPanelManager>();
  manager->meters = {bars, cross, wiperBar, wiperRadial};
  manager->universeManager = &um;
  // Until the panel's first frame picks one, only the first style shows.
  for (Object* o : {crossObject, wiperBarObject, wiperRadialObject}) o->SetActive(false);

  Ref<MeterPanelManager> managerRef = manager;
  AddButton(scene, "Next Meter Button", panel, UI::At({0.5f, 0.f}, {0.f, 81.f}, {396.f, 65.f}, {0.5f, 0.f}),
            "[V]  Next Meter", KeyCode::V, [managerRef] {
              if (managerRef) managerRef->ProceedToNextMeter();
            });
  AddButton(scene, "Show Hide Meter Button", panel, UI::At({0.5f, 0.f}, {0.f, 8.f}, {396.f, 65.f}, {0.5f, 0.f}),
            "[G]  Show/Hide Meter", KeyCode::G, [managerRef] {
              if (managerRef) managerRef->ToggleShowingMeter();
            });
  return manager;
}

}  // namespace sky
