#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Hangs a copy of a template on an attaching point of its object at its first frame.
class PayloadAttacher : public Component {
  SKY_COMPONENT(PayloadAttacher)
 public:
  Ref<Object> payloadTemplate;
  Ref<Object> attachingPoint;  // empty: this object itself
  float scale = 1.f;           // uniform local scale of the payload
  Vec3 positionalOffset{0.f};  // local position at the attaching point, scene units
  Vec3 rotationalOffset{0.f};  // local rotation, Euler degrees
  Ref<Object> payload;         // the attached copy

  void Fields(FieldVisitor& v) override;
  void Start() override;

  Object* GetPayload() const { return payload.Get(); }
  bool IsLoaded() const { return static_cast<bool>(payload); }
};

}  // namespace sky
