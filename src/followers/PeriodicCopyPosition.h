#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Follows one target, copying its position (plus an offset) once per period of real time, so it
// keeps tracking while the game is paused.
class PeriodicCopyPosition : public Component {
  SKY_COMPONENT(PeriodicCopyPosition)
 public:
  Ref<Object> targetPosition;       // the object followed; replaced by the body in focus
  Vec3 offset{0.f, 0.01f, 0.f};     // world units, added to the target's position
  float updatePeriod = 0.f;         // real seconds between copies; <= 0: every frame
  bool forcedIniialUpdate = false;  // copy once already at creation
  bool paused = false;
  float timer = 0.f;  // real seconds to the next copy

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void SetTargetPosition(Object* go) { targetPosition = go; }
  void CopyPosition(Object* go);
  void Pause() { paused = true; }
  void Resume() { paused = false; }
};

}  // namespace sky
