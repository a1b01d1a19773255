#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/render/Material.h"

namespace sky {

// Draws its object as a sphere of diameter 1 (scaled by the object) with its own material.
// Visibility is worked out once a frame by the visibility pass against every enabled camera.
class Renderer : public Component {
  SKY_COMPONENT(Renderer)
 public:
  enum class Mesh { Sphere };

  Material material;
  Mesh mesh = Mesh::Sphere;

  // Seen by any enabled camera in the last visibility pass.
  bool IsVisible() const { return visible; }
  // World-space bounding sphere of the mesh.
  Vec3 BoundsCenter() const { return BoundsCenterOf(OwnerPose()); }
  float BoundsRadius() const { return BoundsRadiusOf(OwnerPose()); }
  // The same, of the sphere placed by `pose`.
  static Vec3 BoundsCenterOf(PoseStore::Slot pose);
  static float BoundsRadiusOf(PoseStore::Slot pose);

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  ~Renderer() override;

  static const std::vector<Renderer*>& All() { return ComponentList<Renderer>::All(); }
  ComponentList<Renderer>::Slot& SlotOf() { return slot; }

  // What the visibility pass reads of each listed renderer, beside All() in the same order, so
  // that the pass walks one small array instead of every renderer. Kept in step by the renderer.
  struct Record {
    const Scene* scene = nullptr;
    PoseStore::Slot pose = PoseStore::kNone;
    bool active = false;   // IsActiveAndEnabled()
    bool visible = false;  // IsVisible()
  };
  static const std::vector<Record>& Records() { return RecordList(); }

 protected:
  void ActiveAndEnabledChanged() override;

 private:
  friend class VisibilitySystem;
  static std::vector<Record>& RecordList();
  void Unlist();
  void SetVisible(bool seen);

  ComponentList<Renderer>::Slot slot;
  bool visible = false;
};

}  // namespace sky
