#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/PoseStore.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"

namespace sky {

class Object;

// Turns an item about one of its axes every frame, on game time, and only while this object's
// renderer (if it has one) is seen by a camera: an unseen spin costs nothing.
class SpinController : public Component {
  SKY_COMPONENT(SpinController)
 public:
  enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

  // What every frame's turn reads comes first, next to the base's flags, so a turn touches as
  // few cache lines as it can.
  float rpm = 20.f;  // revolutions per minute; the sign is the direction
  Axis axis = Axis::Y;
  bool relativeToLocalSpace = true;  // about the item's own axes; false: the world's
  bool stopped = false;
  Ref<Object> spinningItemXform;  // the resolved item
  Ref<Renderer> dummyRenderer;    // this object's, looked up on creation; unseen: no turning

 private:
  // As the orbit step: the item's pose slot, kept with the handle it was found for.
  PoseStore::Slot itemPose = PoseStore::kNone;
  Handle itemFor;
  Handle selfHandle;  // this object's
  mutable Handle rendererFor;
  mutable const Renderer* renderer = nullptr;
  mutable std::uint64_t rendererChanges = ~std::uint64_t{0};

 public:
  std::string spinningItemPath;    // below this object; used when spinningItemObject is empty
  Ref<Object> spinningItemObject;  // the item to turn
  Ref<AudioClip> spinningSound;    // looped from the first frame on
  Ref<AudioSource> audsrc;         // this object's, looked up on creation

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  // The first frame of both spin controllers: the item to turn (the object, else the path below
  // `self`, else `self`), and the spinning sound looped on `source` when both are set.
  static Ref<Object> BeginSpinning(Object& self, const Ref<Object>& item, const std::string& path, AudioSource* source,
                                   const Ref<AudioClip>& sound);
  void Update() override;
  void PrefetchStep() const override;

  void SetRPM(float val) { rpm = val; }
  float GetRPM() const { return rpm; }
  void SetSpinningAxis(Axis ax) { axis = ax; }
  Axis GetSpinningAxis() const { return axis; }
  void SetRelativeToLocalSpace(bool tgt) { relativeToLocalSpace = tgt; }
  bool IsRelativeToLocalSpace() const { return relativeToLocalSpace; }
  void SetSpinningItem(Object* go) { spinningItemObject = go; }
  Object* GetSpinningItem() const { return spinningItemObject.Get(); }
  void Stop() { stopped = true; }
  void Resume() { stopped = false; }
  bool IsStopped() const { return stopped; }

  // True without a renderer on this object, else whether a camera saw it this frame.
  bool IsVisible() const;

 private:
  // The renderer found last still stands for the reference.
  bool RendererKnown() const;
  // AngleAxis(angle, about), where `about` is the unit vector of `axis`.
  static Quat TurnAbout(float angle, Axis axis, Vec3 about);
};

}  // namespace sky
