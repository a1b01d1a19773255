#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"

namespace sky {

std::vector<Renderer::Record>& Renderer::RecordList() {
  static std::vector<Record> records;
  return records;
}

void Renderer::Fields(FieldVisitor& v) {
  v("material", material);
  v("mesh", mesh);
  // Worked out by the visibility pass; listed so that a dump read back goes on as seen, and
  // what spins only while seen does not skip a frame.
  bool seen = visible;
  v("visible", seen);
  SetVisible(seen);
}

void Renderer::Awake() {
  if (slot.Listed()) return;
  ComponentList<Renderer>::Add(this, slot);
  RecordList().push_back({GetScene(), OwnerPose(), IsActiveAndEnabled(), visible});
}

// The records close up as the list does: the last one moves into the gap.
void Renderer::Unlist() {
  const std::int32_t at = slot.Index();
  if (at >= 0 && static_cast<std::size_t>(at) < All().size() && All()[static_cast<std::size_t>(at)] == this) {
    std::vector<Record>& records = RecordList();
    records[static_cast<std::size_t>(at)] = records.back();
    records.pop_back();
    if (records.capacity() > 256 && records.size() * 4 < records.capacity()) records.shrink_to_fit();
  }
  ComponentList<Renderer>::Remove(this, slot);
}

void Renderer::OnDestroy() {
  Unlist();
  visible = false;
}
Renderer::~Renderer() { Unlist(); }

void Renderer::ActiveAndEnabledChanged() {
  if (slot.Listed()) RecordList()[static_cast<std::size_t>(slot.Index())].active = IsActiveAndEnabled();
}

void Renderer::SetVisible(bool seen) {
  visible = seen;
  if (slot.Listed()) RecordList()[static_cast<std::size_t>(slot.Index())].visible = seen;
}

// By the pose slot kept on the component: the visibility pass asks every renderer, and reaching
// the object first would cost a cache miss each.
Vec3 Renderer::BoundsCenterOf(PoseStore::Slot pose) {
  return pose != PoseStore::kNone ? PoseStore::Position(pose) : Vec3(0.f);
}

float Renderer::BoundsRadiusOf(PoseStore::Slot pose) {
  if (pose == PoseStore::kNone) return 0.5f;
  // A spinning sphere's world goes stale every frame; its scale needs none of it worked out.
  Vec3 s = glm::abs(PoseStore::WorldScale(pose));
  return 0.5f * std::max({s.x, s.y, s.z});
}

}  // namespace sky
