#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneOperations.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace sky {

SKY_OPERATIONS(Canvas) {
  ops.Add("SetMinScaleFactor", OperationArgument::Kind::Number,
          [](Canvas& c, const OperationArgument& a) { c.minScaleFactor = static_cast<float>(a.number); });
}

void Canvas::Fields(FieldVisitor& v) {
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
  v("minScaleFactor", minScaleFactor);
  v("keepFloorWhenShort", keepFloorWhenShort);
  v("sortingOrder", sortingOrder);
}

Canvas::~Canvas() { ComponentList<Canvas>::Remove(this, slot); }

void Canvas::OnDestroy() { ComponentList<Canvas>::Remove(this, slot); }

void Canvas::Awake() {
  ComponentList<Canvas>::Add(this, slot);
  // A canvas needs a rect; add one so widgets below it have a parent rect.
  if (GetObject() && !GetObject()->GetComponent<RectTransform>()) GetObject()->AddComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return std::isfinite(scaleFactor) && scaleFactor > 0.f ? scaleFactor : 1.f;
  Vec2 screen = PointerInput::ScreenSize();
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  // Blend width and height matching in log space so a window twice as wide and half as high
  // keeps the scale at 1 with a 0.5 match.
  float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.f, 1.f) : 0.f;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float s = std::exp2(logW + (logH - logW) * m);
  if (!std::isfinite(s) || s <= 0.f) return 1.f;
  // A small window keeps what is drawn at its floor's pixels and lays out a smaller canvas.
  const float cap = keepFloorWhenShort ? minScaleFactor : screen.y / referenceResolution.y;
  const float floor = std::isfinite(minScaleFactor) ? std::min(minScaleFactor, cap) : 0.f;
  return std::max(s, floor);
}

Vec2 Canvas::Size() const { return PointerInput::ScreenSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
  Object* o = GetObject();
  if (!o) return false;
  for (Object* p = o->Parent(); p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

namespace {
// Drawn as a root: on, shown, and with no enabled canvas above it (that one draws it).
bool DrawsAsRoot(const Canvas& c, const Scene& scene) {
  const Object* o = c.GetObject();
  if (!o || o->IsTemplate() || o->GetScene() != &scene || !c.Enabled() || !o->ActiveInHierarchy()) return false;
  for (const Object* p = o->Parent(); p; p = p->Parent())
    if (auto* above = p->GetComponent<Canvas>(); above && above->Enabled()) return false;
  return true;
}

int Depth(const Object* o) {
  int d = 0;
  for (; o->Parent(); o = o->Parent()) ++d;
  return d;
}

// Scene-tree order (parents before children, siblings in order) without building paths.
bool TreeBefore(const Object* a, const Object* b) {
  int da = Depth(a), db = Depth(b);
  while (da > db) a = a->Parent(), --da;
  while (db > da) b = b->Parent(), --db;
  if (a == b) return false;  // one holds the other; drawn roots never nest
  while (a->Parent() != b->Parent()) a = a->Parent(), b = b->Parent();
  return a->SiblingIndex() < b->SiblingIndex();
}

bool DrawsBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return TreeBefore(a->GetObject(), b->GetObject());
}
}  // namespace

void Canvas::CollectRootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : ComponentList<Canvas>::All())
    if (DrawsAsRoot(*c, scene)) out.push_back(c);
  // Few canvases: an insertion sort needs no buffer.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && DrawsBefore(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void Canvas::UpdateLayout(Scene& scene) {
  static std::vector<Canvas*> canvases;  // kept to reuse its storage frame after frame
  CollectRootCanvases(scene, canvases);
  for (Canvas* c : canvases)
    if (auto* rt = c->GetObject()->GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
}

void Canvas::ForceUpdateCanvases() {
  if (Scene* s = Scene::Current()) UpdateLayout(*s);
}

}  // namespace sky
