#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void Canvas::Fields(FieldVisitor& v) {
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
  v("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
  // A canvas needs a rect; add one so widgets below it have a parent rect.
  if (GetObject() && !GetObject()->GetComponent<RectTransform>()) GetObject()->AddComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::isfinite(scaleFactor) && scaleFactor > 0.f ? scaleFactor : 1.f;
  Vec2 screen = PointerInput::ScreenSize();
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  // Blend width and height matching in log space so a window twice as wide and half as high
  // keeps the scale at 1 with a 0.5 match.
  float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.f, 1.f) : 0.f;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float s = std::exp2(logW + (logH - logW) * m);
  return std::isfinite(s) && s > 0.f ? s : 1.f;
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
void Collect(Object& o, std::vector<Canvas*>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* c = o.GetComponent<Canvas>(); c && c->Enabled()) {
    out.push_back(c);
    return;  // nested canvases draw with their root
  }
  for (const auto& child : o.Children()) Collect(*child, out);
}
}  // namespace

void Canvas::CollectRootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (const auto& root : scene.Roots()) Collect(*root, out);
  // Few canvases: an insertion sort keeps tree order among equals and needs no buffer.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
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
