#include "platform/ui/RectTransform.h"

#include <array>

#include "platform/Object.h"
#include "platform/ui/Canvas.h"

namespace sky {

namespace {
// Deeper widget trees than this are laid out relative to the deepest ancestor reached.
constexpr int kMaxDepth = 64;
}  // namespace

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("anchoredPositionZ", anchoredPositionZ);
  v("sizeDelta", sizeDelta);
}

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
  anchoredPosition = {p.x, p.y};
  anchoredPositionZ = p.z;
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vec2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.f) - pivot); }

void RectTransform::SetOffsetMin(Vec2 offset) {
  Vec2 d = offset - OffsetMin();
  sizeDelta -= d;
  anchoredPosition += d * (Vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 d = offset - OffsetMax();
  sizeDelta += d;
  anchoredPosition += d * pivot;
}

Canvas* RectTransform::OwnCanvas() const { return ownCanvas.Of(GetObject()); }

RectTransform* RectTransform::ParentRect() const {
  Object* o = GetObject();
  if (!o || !o->Parent()) return nullptr;
  // A root canvas ignores whatever it hangs under: it always covers the screen.
  if (auto* c = OwnCanvas(); c && c->IsRootCanvas()) return nullptr;
  return parentRect.Of(o->Parent());
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (Object* o = GetObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Vec2 RectTransform::ApplyLayout(Vec2 parentSize, Vec2 parentPivot) {
  Object* o = GetObject();
  if (!o) return sizeDelta;
  if (auto* canvas = OwnCanvas(); canvas && canvas->IsRootCanvas()) {
    // The overlay's own rect is the screen in canvas units, centred, scaled to pixels.
    Vec2 size = canvas->Size();
    float s = canvas->ScaleFactor();
    anchorMin = anchorMax = pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0.f);
    sizeDelta = size;
    Vec3 p{size.x * s * 0.5f, size.y * s * 0.5f, 0.f};
    o->SetLocalPosition(p);
    o->SetLocalRotation(QuatIdentity());
    o->SetLocalScale(Vec3(s, s, 1.f));
    lastWritten = p;
    written = true;
    return size;
  }
  // Code that moved the object directly moved the widget: fold that into the anchored position.
  Vec3 current = o->LocalPosition();
  if (written && current != lastWritten) {
    anchoredPosition += Vec2(current.x - lastWritten.x, current.y - lastWritten.y);
    anchoredPositionZ += current.z - lastWritten.z;
  }
  Vec2 parentMin = -parentPivot * parentSize;
  Vec2 refMin = parentMin + anchorMin * parentSize;
  Vec2 refMax = parentMin + anchorMax * parentSize;
  Vec2 size = (refMax - refMin) + sizeDelta;
  Vec2 p = refMin + (refMax - refMin) * pivot + anchoredPosition;
  Vec3 local{p.x, p.y, anchoredPositionZ};
  o->SetLocalPosition(local);
  lastWritten = local;
  written = true;
  return size;
}

Vec2 RectTransform::SyncChain() {
  std::array<RectTransform*, kMaxDepth> chain{};
  int n = 0;
  for (RectTransform* r = this; r && n < kMaxDepth; r = r->ParentRect()) chain[n++] = r;
  RectTransform* top = chain[n - 1];
  Vec2 size;
  if (top->ParentRect() == nullptr && top->OwnCanvas() && top->OwnCanvas()->IsRootCanvas()) {
    size = top->ApplyLayout(Vec2(0.f), Vec2(0.5f));
  } else {
    // A free widget without a parent rect: its size is its size delta, its place its own.
    size = top->sizeDelta;
  }
  Vec2 parentPivot = top->pivot;
  for (int i = n - 2; i >= 0; --i) {
    size = chain[i]->ApplyLayout(size, parentPivot);
    parentPivot = chain[i]->pivot;
  }
  return size;
}

sky::Rect RectTransform::Rect() {
  Vec2 size = SyncChain();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) {
  sky::Rect r = Rect();
  corners[0] = {r.xMin(), r.yMin(), 0.f};
  corners[1] = {r.xMin(), r.yMax(), 0.f};
  corners[2] = {r.xMax(), r.yMax(), 0.f};
  corners[3] = {r.xMax(), r.yMin(), 0.f};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
  GetLocalCorners(corners);
  Object* o = GetObject();
  if (!o) return;
  Mat4 m = o->LocalToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(corners[i], 1.f));
}

Mat4 RectTransform::LocalToWorld() {
  SyncChain();
  Object* o = GetObject();
  return o ? o->LocalToWorldMatrix() : Mat4(1.f);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
  sky::Rect r = Rect();
  Mat4 inv = glm::inverse(LocalToWorld());
  // The overlay is flat: take the point on the widget's plane along the screen normal.
  Vec4 a = inv * Vec4(screenPoint, 0.f, 1.f);
  Vec4 b = inv * Vec4(screenPoint, 1.f, 1.f);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  Vec3 d = pb - pa;
  Vec3 local = pa;
  if (std::abs(d.z) > 1e-6f)
    local = pa - d * (pa.z / d.z);
  else if (std::abs(pa.z) > 1e-3f)
    return false;  // seen edge-on
  return r.Contains(Vec2(local.x, local.y));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vec2 ps{0.f};
  if (RectTransform* parent = ParentRect()) ps = parent->SyncChain();
  sizeDelta[i] = size - ps[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float a = end ? 1.f : 0.f;
  anchorMin[axis] = a;
  anchorMax[axis] = a;
  sizeDelta[axis] = size;
  anchoredPosition[axis] = end ? -inset - size * (1.f - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::ForceUpdateRectTransforms() {
  Vec2 size = SyncChain();
  Object* o = GetObject();
  if (!o) return;
  // Children follow their parent's new size.
  struct Walk {
    static void Down(Object& parent, Vec2 parentSize, Vec2 parentPivot) {
      for (const auto& child : parent.Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        Vec2 s = rt->ApplyLayout(parentSize, parentPivot);
        Down(*child, s, rt->pivot);
      }
    }
  };
  Walk::Down(*o, size, pivot);
}

void RectTransform::FlipLayoutOnAxis(Axis axis, bool keepPositioning, bool recursive) {
  int i = static_cast<int>(axis);
  if (recursive && GetObject()) {
    for (const auto& child : GetObject()->Children())
      if (auto* rt = child->GetComponent<RectTransform>()) rt->FlipLayoutOnAxis(axis, false, true);
  }
  pivot[i] = 1.f - pivot[i];
  if (keepPositioning) return;
  anchoredPosition[i] = -anchoredPosition[i];
  float oldMin = anchorMin[i];
  anchorMin[i] = 1.f - anchorMax[i];
  anchorMax[i] = 1.f - oldMin;
}

void RectTransform::FlipLayoutAxes(bool keepPositioning, bool recursive) {
  if (recursive && GetObject()) {
    for (const auto& child : GetObject()->Children())
      if (auto* rt = child->GetComponent<RectTransform>()) rt->FlipLayoutAxes(false, true);
  }
  auto swap = [](Vec2 v) { return Vec2(v.y, v.x); };
  pivot = swap(pivot);
  sizeDelta = swap(sizeDelta);
  if (keepPositioning) return;
  anchoredPosition = swap(anchoredPosition);
  anchorMin = swap(anchorMin);
  anchorMax = swap(anchorMax);
}

}  // namespace sky
