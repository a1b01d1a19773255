/*
 * Marks the body in focus with eight bracket arms round its disc, or with an arrow near the screen
 * edge when the body is out of view. Start makes the four arrow textures and the nine image parts;
 * the hook registered in Awake then runs Place, which picks one of three modes: hidden, brackets
 * or pointer. Place works in screen pixels with the origin at the bottom left, and Put converts to
 * canvas units and switches a part on.
 */
#include "hud/FocusMarker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

namespace {

constexpr std::size_t kArms = 8;
// The arrow follows the eight arms in parts, so a full set is kArms + 1 = 9; Place hides the
// marker for any other count.
constexpr std::size_t kArrow = kArms;

// A white arrowhead on a clear ground, pointing along `dir` (one of the four axis directions).
std::unique_ptr<Texture> ArrowTexture(const std::string& name, Vec2 dir) {
  constexpr int n = 32;
  auto t = std::make_unique<Texture>(name, n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Coordinates with the tip along +u: a triangle from the tip back to a wide base.
      const float px = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
      const float py = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
      // u and v are the pixel's coordinates turned so that u runs along dir and v across it. At
      // the base, u = -0.7, the half width is 1.6 * 0.55 = 0.88, and it shrinks to 0 at the tip, u
      // = 0.9.
      const float u = px * dir.x + py * dir.y;
      const float v = -px * dir.y + py * dir.x;
      const bool inside = u <= 0.9f && u >= -0.7f && std::abs(v) <= (0.9f - u) * 0.55f;
      // Clear pixels stay white with alpha 0, so filtering at the slanted edges does not mix in a
      // dark fringe.
      t->SetPixel(x, y, inside ? Vec4(1.f) : Vec4(1.f, 1.f, 1.f, 0.f));
    }
  }
  return t;
}

}  // namespace

void FocusMarker::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("shownWith", shownWith);
  v("color", color);
  v("minPixels", minPixels);
  v("marginPixels", marginPixels);
  v("thicknessPixels", thicknessPixels);
  v("armFraction", armFraction);
  v("edgeInsetPixels", edgeInsetPixels);
  v("arrowPixels", arrowPixels);
  v("parts", parts);
}

void FocusMarker::Awake() {
  if (!beforeDraw.added) {
    beforeDraw.token = RenderSystem::CamerasPlaced().Add([this](Scene& scene) {
      if (&scene == GetScene() && IsActiveAndEnabled()) Place();
    });
    beforeDraw.added = true;
  }
}

void FocusMarker::Start() { CreateParts(); }

void FocusMarker::OnDestroy() {
  if (beforeDraw.added) RenderSystem::CamerasPlaced().Remove(beforeDraw.token);
  beforeDraw.added = false;
}

FocusMarker::~FocusMarker() { OnDestroy(); }

void FocusMarker::CreateParts() {
  // The pictures first: parts read back from a dump are there already, their pictures are not.
  const Vec2 dirs[4] = {{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}};
  const char* names[4] = {"Right", "Left", "Up", "Down"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = std::string("Focus Arrow ") + names[i];
    // Looked up by name first, so a second marker or a second Start reuses the texture.
    Texture* existing = TextureLibrary::Find(name);
    arrows[i] = existing ? existing : TextureLibrary::Add(ArrowTexture(name, dirs[i]));
  }
  if (!parts.empty() || !GetScene()) return;
  for (std::size_t i = 0; i <= kArms; ++i) {
    Object* o = GetScene()->CreateObject(i == kArrow ? "Focus Arrow" : "Focus Bracket " + std::to_string(i + 1),
                                         GetObject());
    auto* rt = o->AddComponent<RectTransform>();
    // Anchors and pivot at the bottom left let Put write a pixel rect's corner and size straight
    // in, divided by the scale.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.f);
    auto* image = o->AddComponent<Image>();
    image->raycastTarget = false;
    image->color = color;
    o->SetActive(false);
    parts.emplace_back(image);
  }
}

void FocusMarker::Hide() {
  mode = Mode::Hidden;
  for (const Ref<Image>& p : parts)
    if (p && p->GetObject()->ActiveSelf()) p->GetObject()->SetActive(false);
}

void FocusMarker::Put(std::size_t part, Rect pixels, float scale) {
  Image* image = part < parts.size() ? parts[part].Get() : nullptr;
  if (!image) return;
  if (auto* rt = image->GetObject()->GetComponent<RectTransform>()) {
    rt->anchoredPosition = {pixels.x / scale, pixels.y / scale};
    rt->sizeDelta = {pixels.width / scale, pixels.height / scale};
  }
  image->color = color;
  if (!image->GetObject()->ActiveSelf()) image->GetObject()->SetActive(true);
}

void FocusMarker::Place() {
  const Camera* camera = Camera::Main();
  if (!area) area = GetObject()->GetComponent<RectTransform>();
  const Canvas* canvas = area ? area->RootCanvas() : nullptr;
  const CelestialObject* focus = universe ? universe->GetCurrentCO() : nullptr;
  const Object* with = shownWith.Get();
  // shownWith has three cases: never set, it places no condition; set to a live object, that
  // object must be active; set to an object now gone, it hides the marker.
  if (!camera || !canvas || !focus || focus->IsDestroyed() || (shownWith.GetRefHandle() != Handle{} && !with) ||
      (with && !with->ActiveInHierarchy()) || parts.size() != kArms + 1) {
    Hide();
    return;
  }
  const float scale = std::max(canvas->ScaleFactor(), 1e-4f);
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const Mat4 worldToCamera = camera->WorldToCameraMatrix();
  const float tanHalf = std::tan(std::clamp(camera->fieldOfView, 0.01f, 179.f) * 0.5f * Deg2Rad);
  const Vec3 p = Vec3(worldToCamera * Vec4(focus->GetObject()->Position(), 1.f));
  const float nearClip = std::max(camera->nearClipPlane, 1e-4f);
  const Vec2 centre{width * 0.5f, height * 0.5f};
  const float aspect = width / std::max(height, 1.f);

  if (p.z > nearClip) {
    const Vec2 shift = camera->lensShift;
    const Vec2 s{(p.x / (p.z * tanHalf * aspect) + shift.x + 1.f) * 0.5f * width,
                 (p.y / (p.z * tanHalf) + shift.y + 1.f) * 0.5f * height};
    if (s.x >= 0.f && s.x <= width && s.y >= 0.f && s.y <= height) {
      // With tanHalf 1 and height 1080, a body of diameter 4 at distance 108 gets 2 * 540 / 108 =
      // 10 pixels; a margin of 6 then makes side 32, unless minPixels is larger.
      const float radius = std::abs(focus->GetDiameter()) * 0.5f * height * 0.5f / tanHalf / p.z;
      // Clamped to the screen: a disc larger than the view keeps its brackets at the edges.
      const float side = std::max(minPixels, 2.f * (radius + marginPixels));
      const float x0 = std::max(0.f, s.x - side * 0.5f), x1 = std::min(width, s.x + side * 0.5f);
      const float y0 = std::max(0.f, s.y - side * 0.5f), y1 = std::min(height, s.y + side * 0.5f);
      box = {x0, y0, x1 - x0, y1 - y0};
      const float armX = std::max(thicknessPixels * 2.f, box.width * armFraction);
      const float armY = std::max(thicknessPixels * 2.f, box.height * armFraction);
      const float t = thicknessPixels;
      // Each corner: one horizontal and one vertical arm.
      const Rect pieces[kArms] = {
          {x0, y0, armX, t},      {x0, y0, t, armY},      {x1 - armX, y0, armX, t}, {x1 - t, y0, t, armY},
          {x0, y1 - t, armX, t},  {x0, y1 - armY, t, armY}, {x1 - armX, y1 - t, armX, t}, {x1 - t, y1 - armY, t, armY},
      };
      // The pieces run bottom-left, bottom-right, top-left, top-right, the horizontal arm before
      // the vertical one.
      for (std::size_t i = 0; i < kArms; ++i) Put(i, pieces[i], scale);
      if (Image* arrow = parts[kArrow].Get()) arrow->GetObject()->SetActive(false);
      mode = Mode::Brackets;
      return;
    }
  }
  // Off the screen, or behind: from the centre the way the camera would turn to see it, to the
  // edge of the screen less the inset.
  Vec2 dir{p.x / aspect, p.y};
  // dir is not divided by p.z, because a negative depth would flip it for a body behind the
  // camera. A body straight behind gives no direction at all, so the arrow points down.
  if (glm::length(dir) < 1e-6f) dir = {0.f, -1.f};
  const float halfW = std::max(1.f, centre.x - edgeInsetPixels), halfH = std::max(1.f, centre.y - edgeInsetPixels);
  // How far dir can be stretched before it meets each side; the shorter one is hit first. On 1920
  // by 1080 with an inset of 60, halfW is 900 and halfH 480, so dir (2, 1) gives tx 450 and ty
  // 480: the arrow sits at (1860, 990) and points right.
  const float tx = std::abs(dir.x) > 1e-9f ? halfW / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-9f ? halfH / std::abs(dir.y) : 1e30f;
  const bool sideways = tx < ty;
  arrowAt = centre + dir * std::min(tx, ty);
  for (std::size_t i = 0; i < kArms; ++i)
    if (Image* arm = parts[i].Get()) arm->GetObject()->SetActive(false);
  // The numbers follow the order of dirs in CreateParts.
  const int which = sideways ? (dir.x > 0.f ? 0 : 1) : (dir.y > 0.f ? 2 : 3);
  if (Image* arrow = parts[kArrow].Get()) arrow->sprite = arrows[which];
  Put(kArrow, {arrowAt.x - arrowPixels * 0.5f, arrowAt.y - arrowPixels * 0.5f, arrowPixels, arrowPixels}, scale);
  mode = Mode::Pointer;
}

}  // namespace sky
