/*
 * Projects the scene's enabled celestial bodies to screen pixels and puts name labels beside the
 * ones that win a place. Start makes a fixed pool of text slots; from then on the RenderSystem
 * hook registered in Awake runs PlaceLabels, which gathers candidates into vectors sharing one
 * index, has LabelPlacer choose the winners, and matches winners to slots. The candidate vectors
 * are refilled on each pass, while the slots live on and carry the fade from frame to frame. The
 * on/off choice is read from Prefs in Awake and written back by SetShown.
 */
#include "hud/BodyLabels.h"

#include <algorithm>
#include <cmath>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/PoseStore.h"
#include "platform/Prefs.h"
#include "platform/SceneOperations.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(BodyLabels) { ops.Add("ToggleShown", &BodyLabels::ToggleShown); }

namespace {
constexpr std::size_t kMaxOccluders = 16;
}

void BodyLabels::Slot::Fields(FieldVisitor& v) {
  v("text", text);
  v("place", place);
  v("body", body);
  v("alpha", alpha);
}

void BodyLabels::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("hudPanels", hudPanels);
  v("fontSize", fontSize);
  v("maxLabels", maxLabels);
  v("gap", gap);
  v("fadeInSeconds", fadeInSeconds);
  v("labelColor", labelColor);
  v("focusLabelColor", focusLabelColor);
  v("shown", shown);
  v("caption", caption);
  // Made at the first frame; listed so that a dump read back keeps each body on its label.
  v("slots", slots);
}

void BodyLabels::Awake() {
  shown = Prefs::GetFloat(PREFS_KEY, shown ? 1.f : 0.f) > 0.5f;
  WriteCaption();
  if (!beforeDraw.added) {
    // The lambda holds a bare this, so the hook must be removed before the object goes. The added
    // flag stops a second Awake from registering it twice.
    beforeDraw.token = RenderSystem::CamerasPlaced().Add([this](Scene& scene) {
      if (&scene == GetScene() && IsActiveAndEnabled()) PlaceLabels();
    });
    beforeDraw.added = true;
  }
}

void BodyLabels::Start() { CreateSlots(); }

void BodyLabels::OnDestroy() {
  if (beforeDraw.added) RenderSystem::CamerasPlaced().Remove(beforeDraw.token);
  beforeDraw.added = false;
}

// Removes the hook even if OnDestroy was not called before; if it was, the cleared added flag
// makes this a no-op. A virtual call in a destructor stays in this class, so no override further
// down runs.
BodyLabels::~BodyLabels() { OnDestroy(); }

bool BodyLabels::SetShown(bool value) {
  shown = value;
  Prefs::SetFloat(PREFS_KEY, shown ? 1.f : 0.f);
  const bool saved = Prefs::Save();
  if (!shown) HideAll();
  return saved;
}

void BodyLabels::ToggleShown() {
  // The player acted: a choice that will not last past this run says so on screen too.
  if (!Toggle())
    if (UniverseManager* u = universe.Get()) u->ShowTimedMessage("The labels setting could not be saved");
  WriteCaption();
}

void BodyLabels::WriteCaption() {
  if (Text* text = caption.Get()) text->ReplaceFrom("Labels", shown ? "Labels: on" : "Labels: off");
}

void BodyLabels::CreateSlots() {
  Scene* scene = GetScene();
  // Read back from a dump, the labels are made already and listed.
  if (!scene) return;
  // Slots that exist already make the count 0, so a restored pool is not doubled, while the
  // reserves below still run. The clamp turns a negative maxLabels into an empty pool.
  const int count = slots.empty() ? std::clamp(maxLabels, 0, 1024) : 0;
  slots.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Object* o = scene->CreateObject("Body Label " + std::to_string(i + 1), GetObject());
    auto* rt = o->AddComponent<RectTransform>();
    // Bottom-left anchors with the pivot at the middle of the left edge: anchoredPosition is then
    // the label's left edge and its vertical centre, which is what PlaceLabels writes.
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.f, 0.5f};
    auto* text = o->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleLeft;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->verticalOverflow = VerticalWrapMode::Overflow;
    o->SetActive(false);  // inactive, not just unseen: the pointer's hit search skips it
    slots.push_back({text, rt, {}, {}, 0.f});
  }
  priorities.reserve(slots.size() * 4);
  rects.reserve(slots.size() * 4);
  aliveKnown.reserve(slots.size() * 4);
  candidateBodies.reserve(slots.size() * 4);
  depths.reserve(slots.size() * 4);
  slotOf.reserve(slots.size() * 4);
  occluders.reserve(slots.size() * 4);
  winners.reserve(slots.size());
}

void BodyLabels::HideAll() {
  for (Slot& s : slots) {
    s.body = nullptr;
    s.alpha = 0.f;
    Show(s, false);
  }
}

void BodyLabels::Show(Slot& slot, bool on) {
  if (Text* t = slot.text.Get())
    if (t->GetObject()->ActiveSelf() != on) t->GetObject()->SetActive(on);
}

Vec2 BodyLabels::LabelSize(const std::string& name, float canvasScale) {
  // The cached widths hold for one font size, so a new size empties the cache; so does growing
  // past 4096 names. Canvas scale is applied on return and needs no flush.
  if (measuredFontSize != fontSize || widths.size() > 4096) {
    widths.clear();
    measuredFontSize = fontSize;
  }
  const Font& font = Font::ForStyle(FontStyle::Normal);
  const float size = static_cast<float>(fontSize);
  auto it = widths.find(name);
  if (it == widths.end()) {
    TextLayout::DecodeUtf8(name, decoded);
    float width = 0.f;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      width += font.Advance(decoded[i], size);
      if (i + 1 < decoded.size()) width += font.Kerning(decoded[i], decoded[i + 1], size);
    }
    it = widths.emplace(name, width).first;
  }
  return Vec2(it->second, font.LineHeight(size)) * canvasScale;
}

bool BodyLabels::CandidateRect(std::size_t i, float scale, float width, float height, Rect& rect) {
  CelestialObject* co = candidateBodies[i];
  if (!aliveKnown[i] && co->IsDestroyed()) return false;
  const Vec4& a = depths[i];
  for (int j : occluders) {
    const Vec4& b = depths[static_cast<std::size_t>(j)];
    // A disc cannot hide itself, and one at the same distance or farther away hides nothing. The
    // test below looks at the centre alone: a body 30 pixels from the centre of a nearer disc of
    // radius 40 is hidden (900 < 1600), even if its own disc sticks out.
    if (static_cast<std::size_t>(j) == i || b.z >= a.z) continue;
    const float dx = a.x - b.x, dy = a.y - b.y;
    if (dx * dx + dy * dy < b.w * b.w) return false;
  }
  const float sx = a.x, sy = a.y, radius = a.w;
  const Vec2 size = LabelSize(co->GetObject()->name, scale);
  // For sx 1850, radius 20, gap 6, scale 1 and a label 100 wide on a 1920 screen, x is 1876 and
  // the right edge 1976, so the label moves left to 1850 - 20 - 6 - 100 = 1724.
  rect = {sx + radius + gap * scale, sy - size.y * 0.5f, size.x, size.y};
  // On the screen whole: left of the disc where the right edge is near, and never past the
  // top or the bottom.
  if (rect.xMax() > width) rect.x = sx - radius - gap * scale - size.x;
  rect.x = std::clamp(rect.x, 0.f, std::max(0.f, width - size.x));
  rect.y = std::clamp(rect.y, 0.f, std::max(0.f, height - size.y));
  rects[i] = rect;
  return true;
}

void BodyLabels::PlaceLabels() {
  const Camera* camera = Camera::Main();
  if (!area) area = GetObject()->GetComponent<RectTransform>();
  const Canvas* canvas = area ? area->RootCanvas() : nullptr;
  if (!shown || !camera || !canvas || slots.empty()) {
    HideAll();
    return;
  }
  const float scale = canvas->ScaleFactor();
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const Mat4 worldToCamera = camera->WorldToCameraMatrix();
  // The clamp keeps tan away from 0 and from its pole at 90 degrees. With a 90 degree view on a
  // 1080 high screen tanHalf is 1, so a body of diameter 2 at distance 54 gets a radius of 540 /
  // 54 = 10 pixels.
  const float tanHalf = std::tan(std::clamp(camera->fieldOfView, 0.01f, 179.f) * 0.5f * Deg2Rad);
  const float pixelsPerUnitAtOne = height * 0.5f / tanHalf;
  const float nearClip = std::max(camera->nearClipPlane, 1e-4f);
  const CelestialObject* focus = universe ? universe->GetCurrentCO() : nullptr;

  priorities.clear();
  candidateBodies.clear();
  depths.clear();
  aliveKnown.clear();
  occluders.clear();
  for (CelestialObject* co : CelestialObject::All()) {
    if (co->GetScene() != GetScene() || !co->IsActiveAndEnabled()) continue;
    const Vec3 p = Vec3(worldToCamera * Vec4(PoseStore::Position(co->OwnerPose()), 1.f));
    // Bodies at or behind the near plane are dropped before the divisions by p.z, which would
    // otherwise blow up at zero and mirror what is behind the camera.
    if (p.z <= nearClip) continue;
    const float sx = (p.x / (p.z * tanHalf * width / height) + camera->lensShift.x + 1.f) * 0.5f * width;
    const float sy = (p.y / (p.z * tanHalf) + camera->lensShift.y + 1.f) * 0.5f * height;
    if (sx < 0.f || sx > width || sy < 0.f || sy > height) continue;
    const float radius = std::abs(co->GetDiameter()) * 0.5f * pixelsPerUnitAtOne / p.z;
    // Larger on screen wins; at equal size the nearer one.
    const float priority = co == focus ? 1e30f : radius + 1e-6f / p.z;
    if (std::isnan(priority)) continue;  // its rect would not be a number either: it never shows
    // A body that died takes its label along at once, not when its wreck is gone. Asked now only
    // of the discs that may hide others (it reaches the body's health); the rest when their turn comes.
    const bool occluder = radius >= 4.f;
    if (occluder && co->IsDestroyed()) continue;
    // The index is taken before the pushes below; these four vectors must grow together, or
    // occluders and winners would point at the wrong body.
    if (occluder) occluders.push_back(static_cast<int>(depths.size()));
    priorities.push_back(priority);
    candidateBodies.push_back(co);
    aliveKnown.push_back(occluder ? 1 : 0);
    depths.push_back({sx, sy, p.z, radius});
  }
  rects.resize(priorities.size());
  // A body hidden behind a nearer disc (a moon behind its planet, a planet behind its star) gets
  // no label: it would name the disc in front. The largest discs are the ones that hide much.
  if (occluders.size() > kMaxOccluders) {
    // A partial sort is enough: the 16 largest radii end up in front in no set order, and the rest
    // is cut off.
    std::nth_element(occluders.begin(), occluders.begin() + kMaxOccluders, occluders.end(), [&](int a, int b) {
      return depths[static_cast<std::size_t>(a)].w > depths[static_cast<std::size_t>(b)].w;
    });
    occluders.resize(kMaxOccluders);
  }

  panelRects.clear();
  for (const Ref<RectTransform>& panel : hudPanels) {
    RectTransform* rt = panel.Get();
    if (!rt || !rt->GetObject()->ActiveInHierarchy()) continue;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    Rect box{x0, y0, x1 - x0, y1 - y0};
    // A bare text covers only its letters, not the room its rect leaves for longer ones.
    if (Text* t = rt->GetObject()->GetComponent<Text>(); t && !rt->GetObject()->GetComponent<Image>()) {
      if (t->text.empty()) continue;
      const float w = std::min(box.width, t->PreferredWidth() * scale),
                  h = std::min(box.height, t->PreferredHeight() * scale);
      // The alignment value is read as row * 3 + column, with rows from the top. The box origin is
      // its bottom-left corner, so a top row shifts up by the full slack: in a box 40 high, text
      // 24 high starts 16 above the bottom.
      const int column = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
      box.x += (box.width - w) * (column == 0 ? 0.f : (column == 1 ? 0.5f : 1.f));
      box.y += (box.height - h) * (row == 0 ? 1.f : (row == 1 ? 0.5f : 0.f));
      box.width = w;
      box.height = h;
    }
    panelRects.push_back(box);
  }
  winners.clear();
  LabelPlacer::PlaceByPriority(
      static_cast<int>(priorities.size()), panelRects, static_cast<int>(slots.size()), Rect{0.f, 0.f, width, height},
      placement, [&](int i) { return priorities[static_cast<std::size_t>(i)]; },
      [&](int i, Rect& rect) { return CandidateRect(static_cast<std::size_t>(i), scale, width, height, rect); },
      [&](int i) { winners.push_back(i); });

  // A body keeps the slot it had, so its fade goes on; the newly shown take the free slots.
  std::sort(winners.begin(), winners.end());
  slotOf.assign(priorities.size(), -1);
  for (std::size_t s = 0; s < slots.size(); ++s) {
    const CelestialObject* had = slots[s].body.Get();
    bool kept = false;
    for (std::size_t w = 0; had && w < winners.size() && !kept; ++w) {
      const auto i = static_cast<std::size_t>(winners[w]);
      if (candidateBodies[i] == had && slotOf[i] < 0) {
        slotOf[i] = static_cast<int>(s);
        kept = true;
      }
    }
    if (!kept) {
      slots[s].body = nullptr;
      slots[s].alpha = 0.f;
    }
  }
  std::size_t nextFree = 0;
  // Slots freed by the loop above have a null body and alpha 0, so a body placed here starts its
  // fade from zero. nextFree only moves forward, since a filled slot is not freed again in this
  // pass.
  for (int w : winners) {
    const auto i = static_cast<std::size_t>(w);
    if (slotOf[i] >= 0) continue;
    while (nextFree < slots.size() && slots[nextFree].body) ++nextFree;
    if (nextFree == slots.size()) break;
    slots[nextFree].body = candidateBodies[i];
    slotOf[i] = static_cast<int>(nextFree);
  }

  // Unscaled time keeps the fade at the same pace whatever the game's time scale. With 0.3 seconds
  // and frames of 0.03, step is 0.1 and a label is full after ten frames; a period of zero or less
  // shows it at once.
  const float step = fadeInSeconds > 0.f ? Time::UnscaledDeltaTime() / fadeInSeconds : 1.f;
  for (int w : winners) {
    const auto i = static_cast<std::size_t>(w);
    if (slotOf[i] < 0) continue;
    Slot& slot = slots[static_cast<std::size_t>(slotOf[i])];
    Text* text = slot.text.Get();
    if (!text) continue;
    const Object* body = candidateBodies[i]->GetObject();
    slot.rect = rects[i];
    slot.alpha = std::min(1.f, slot.alpha + step);
    if (text->text != body->name) text->text = body->name;
    text->fontSize = fontSize;
    Vec4 color = candidateBodies[i] == focus ? focusLabelColor : labelColor;
    color.w *= slot.alpha;
    text->color = color;
    if (RectTransform* rt = slot.place.Get()) {
      rt->anchoredPosition = {slot.rect.x / scale, slot.rect.Center().y / scale};
      rt->sizeDelta = {slot.rect.width / scale, slot.rect.height / scale};
    }
    Show(slot, true);
  }
  for (Slot& s : slots)
    if (!s.body) Show(s, false);
}

}  // namespace sky
