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
  // Where IsVisible reads, for a pass that asks the cache for it ahead.
  const void* VisibleAddress() const { return &visible; }
  // World-space bounding sphere of the mesh.
  Vec3 BoundsCenter() const;
  float BoundsRadius() const;

  void Fields(FieldVisitor& v) override {
    v("material", material);
    v("mesh", mesh);
    // Worked out by the visibility pass; listed so that a dump read back goes on as seen, and
    // what spins only while seen does not skip a frame.
    v("visible", visible);
  }
  void Awake() override;
  void OnDestroy() override;
  ~Renderer() override;

  static const std::vector<Renderer*>& All() { return ComponentList<Renderer>::All(); }
  ComponentList<Renderer>::Slot& SlotOf() { return slot; }

 private:
  friend class VisibilitySystem;
  ComponentList<Renderer>::Slot slot;
  bool visible = false;
};

}  // namespace sky
