#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"

namespace sky {

// A light on a scene object. Directional light shines along the object's Forward(); a point
// light shines from the object's position up to `range`.
class Light : public Component {
  SKY_COMPONENT(Light)
 public:
  enum class Type { Directional, Point };

  Type type = Type::Directional;
  Vec4 color{1.f};
  float intensity = 1.f;
  float range = 10.f;  // scene units, point lights only

  Vec3 Direction() const;  // world direction the light travels

  void Fields(FieldVisitor& v) override {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
  }
  void Awake() override;
  void OnDestroy() override;
  ~Light() override;

  static const std::vector<Light*>& All() { return ComponentList<Light>::All(); }
  ComponentList<Light>::Slot& SlotOf() { return slot; }

 private:
  ComponentList<Light>::Slot slot;
};

}  // namespace sky
