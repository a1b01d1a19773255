#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sky {

namespace {

struct PointerTrack {
  Ref<Selectable> hovered;
  Ref<Selectable> pressed;
  bool pressActive = false;  // a press of pointer 0 is being followed
  bool ownedByUi = false;    // that press started over a widget
  bool releasedThisFrame = false;
  std::uint64_t processedFrame = ~std::uint64_t{0};
};

PointerTrack& Track() {
  static PointerTrack t;
  return t;
}

// Widgets in drawing order (canvas order, then parents before children); reused storage.
std::vector<Object*>& Candidates() {
  static std::vector<Object*> list;
  return list;
}
std::vector<Selectable*>& AllSelectables() {
  static std::vector<Selectable*> list;
  return list;
}

bool TakesHits(const Object& o) {
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

void Gather(Object& o, std::vector<Object*>& hits, std::vector<Selectable*>* selectables) {
  if (!o.ActiveInHierarchy()) return;
  if (o.GetComponent<RectTransform>() && TakesHits(o)) hits.push_back(&o);
  if (selectables)
    if (auto* s = o.GetComponent<Selectable>()) selectables->push_back(s);
  for (const auto& child : o.Children()) Gather(*child, hits, selectables);
}

void GatherScene(Scene& scene, std::vector<Selectable*>* selectables) {
  static std::vector<Canvas*> canvases;
  Canvas::CollectRootCanvases(scene, canvases);
  auto& hits = Candidates();
  hits.clear();
  if (selectables) selectables->clear();
  for (Canvas* c : canvases) Gather(*c->GetObject(), hits, selectables);
}

Object* TopmostOf(Vec2 point) {
  auto& hits = Candidates();
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    auto* rt = (*it)->GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(point)) return *it;
  }
  return nullptr;
}

Selectable* HandlerOf(Object* hit) {
  for (Object* o = hit; o; o = o->Parent()) {
    if (auto* s = o->GetComponent<Selectable>(); s && s->Enabled()) return s;
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
  }
  return nullptr;
}

// Where a press goes: the handler of the topmost widget hit, if it can be used.
Selectable* PressTarget(Object* top) {
  Selectable* s = HandlerOf(top);
  return s && s->IsInteractable() ? s : nullptr;
}

struct Box {
  Vec2 min, max;
};
Box ScreenBox(RectTransform& rt) {
  Vec3 c[4];
  rt.GetWorldCorners(c);
  Box b{Vec2(c[0]), Vec2(c[0])};
  for (const Vec3& p : c) {
    b.min = glm::min(b.min, Vec2(p));
    b.max = glm::max(b.max, Vec2(p));
  }
  return b;
}

}  // namespace

bool EventSystem::CanPress(Scene& scene, const Selectable& target) {
  if (!target.IsInteractable()) return false;
  GatherScene(scene, nullptr);
  auto& hits = Candidates();
  auto self = std::find(hits.begin(), hits.end(), target.GetObject());
  if (self == hits.end()) return false;  // not on a shown canvas: no pointer can reach it
  Box area = ScreenBox(*(*self)->GetComponent<RectTransform>());
  const Vec2 screen = PointerInput::ScreenSize();
  area.min = glm::max(area.min, Vec2(0.f));
  area.max = glm::min(area.max, screen);
  if (!(area.min.x < area.max.x && area.min.y < area.max.y)) return false;  // off screen or empty

  // Only widgets drawn later can take a press from it; their edges cut the rect into pieces
  // inside which the topmost widget does not change, so one point per piece decides.
  static std::vector<float> xs, ys;  // reused storage
  xs.assign({area.min.x, area.max.x});
  ys.assign({area.min.y, area.max.y});
  for (auto it = self + 1; it != hits.end(); ++it) {
    Box b = ScreenBox(*(*it)->GetComponent<RectTransform>());
    if (b.max.x <= area.min.x || b.min.x >= area.max.x || b.max.y <= area.min.y || b.min.y >= area.max.y) continue;
    for (float x : {b.min.x, b.max.x})
      if (x > area.min.x && x < area.max.x) xs.push_back(x);
    for (float y : {b.min.y, b.max.y})
      if (y > area.min.y && y < area.max.y) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
      if (PressTarget(TopmostOf({(xs[i] + xs[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f})) == &target) return true;
  return false;
}

Object* EventSystem::RaycastTopmost(Scene& scene, Vec2 screenPoint) {
  GatherScene(scene, nullptr);
  return TopmostOf(screenPoint);
}

Selectable* EventSystem::HandlerAt(Scene& scene, Vec2 screenPoint) {
  return HandlerOf(RaycastTopmost(scene, screenPoint));
}

bool EventSystem::IsPointerOverGameObject() {
  Scene* scene = Scene::Current();
  if (!scene) return false;
  PointerTrack& t = Track();
  // A press that started on a widget stays the widget's until released. One that started over
  // the world is the world's only while it is not over a widget: gestures stand still over panels.
  if (t.processedFrame == Time::FrameCount() && (t.pressActive || t.releasedThisFrame) && t.ownedByUi) return true;
  PointerInput::State p = PointerInput::Primary();
  return RaycastTopmost(*scene, p.position) != nullptr;
}

void EventSystem::Process(Scene& scene) {
  PointerTrack& t = Track();
  t.processedFrame = Time::FrameCount();
  t.releasedThisFrame = false;
  PointerInput::State p = PointerInput::Primary();

  auto& selectables = AllSelectables();
  GatherScene(scene, &selectables);
  Object* top = TopmostOf(p.position);
  Selectable* under = HandlerOf(top);

  // A pressed widget that went away (hidden, destroyed, disabled) loses its press.
  if (Selectable* s = t.pressed.Get(); s && !s->IsActiveAndEnabled()) {
    s->OnPointerCancel();
    t.pressed.Reset();
  }

  // Hover: the mouse hovers without a press; a finger only while it is down.
  Selectable* hover = (!p.isTouch || p.held || p.down) ? under : nullptr;
  if (hover != t.hovered.Get()) {
    if (Selectable* old = t.hovered.Get()) old->OnPointerExit();
    if (hover) hover->OnPointerEnter();
    t.hovered = hover;
  }

  if (p.down) {
    if (Selectable* old = t.pressed.Get()) old->OnPointerCancel();  // a release we never saw
    t.pressed.Reset();
    t.pressActive = true;
    t.ownedByUi = top != nullptr;
    if (Selectable* target = PressTarget(top)) {
      t.pressed = target;
      target->OnPointerDown(p.position);
    }
  } else if (p.held && t.pressActive) {
    if (Selectable* s = t.pressed.Get()) s->OnDrag(p.position);
  }

  if (p.up && t.pressActive) {
    if (Selectable* s = t.pressed.Get()) {
      if (p.canceled)
        s->OnPointerCancel();
      else
        s->OnPointerUp(p.position, under == s);
    }
    t.pressed.Reset();
    t.pressActive = false;
    t.releasedThisFrame = true;
    if (p.isTouch) {
      // A lifted finger hovers nothing.
      if (Selectable* old = t.hovered.Get()) old->OnPointerExit();
      t.hovered.Reset();
    }
  } else if (!p.held && !p.up && t.pressActive) {
    // The press ended without an up event (focus lost, input reset).
    if (Selectable* s = t.pressed.Get()) s->OnPointerCancel();
    t.pressed.Reset();
    t.pressActive = false;
  }

  for (Selectable* s : selectables) s->ApplyTint();
}

void EventSystem::Reset() { Track() = PointerTrack{}; }

}  // namespace sky
