#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Keeps its object's forward axis turned towards a target, world up as the up hint. A galaxy's
// light sits on such an object.
class LookAtController : public Component {
  SKY_COMPONENT(LookAtController)
 public:
  Ref<Object> lookAtTarget;  // what this object faces; none: it keeps its orientation

  void Fields(FieldVisitor& v) override { v("lookAtTarget", lookAtTarget); }
  void Start() override { ChangeOrientation(); }
  void Update() override { ChangeOrientation(); }

  void SetTarget(Object* xfm) { lookAtTarget = xfm; }
  void ChangeOrientation();
};

}  // namespace sky
