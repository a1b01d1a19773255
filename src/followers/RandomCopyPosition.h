#pragma once
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// Jumps its object onto a randomly chosen target (plus an offset) once per period of real time,
// so it keeps going while the game is paused. At creation it can take a position and rotation
// handed over through the stored preferences instead.
class RandomCopyPosition : public Component {
  SKY_COMPONENT(RandomCopyPosition)
 public:
  static constexpr std::string_view transitionXPosName = "TRANSITION_POS_X";
  static constexpr std::string_view transitionYPosName = "TRANSITION_POS_Y";
  static constexpr std::string_view transitionZPosName = "TRANSITION_POS_Z";
  static constexpr std::string_view transitionXRotName = "TRANSITION_ROT_X";
  static constexpr std::string_view transitionYRotName = "TRANSITION_ROT_Y";
  static constexpr std::string_view transitionZRotName = "TRANSITION_ROT_Z";
  // Stored value meaning "nothing stored"; compared exactly, as a float.
  static constexpr float defaultInvalidFloatPosRot = -9999.9f;

  std::vector<Ref<Object>> targetPositions;  // candidates to jump to
  Vec3 offset{0.f, 0.01f, 0.f};              // world units, added to the target's position
  float updatePeriod = 2.f;                  // real seconds between jumps; <= 0: every frame
  bool useSavedPosition = false;             // at creation, try the stored hand-over position first
  bool forcedIniialUpdate = false;           // position the object already at creation
  bool paused = false;
  bool updatedPosition = false;  // a jump was made in the current period
  float timer = 0.f;             // real seconds to the next period

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void RandomCopyPositionFromTarget();
  void CopyPosition(Object* go);
  void AddTargetPosition(Object* go) { targetPositions.emplace_back(go); }
  void ForceUpdate() { updatedPosition = false; }
  void Pause() { paused = true; }
  void Resume() { paused = false; }

  // Takes the stored position (and rotation, when that is stored too). clearPref is kept for
  // callers; stored values are never removed.
  bool CheckUsePositionFromSavedPref(bool clearPref);
  static bool RetrieveTransitionPosition(float& xp, float& yp, float& zp);
  static bool RetrieveTransitionRotation(float& xr, float& yr, float& zr);
};

}  // namespace sky
