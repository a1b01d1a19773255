#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Material.h"

namespace sky {

class Object;

// Gives an object a material from a list at its first frame and, with a period, again every
// `period` seconds of real time (so it goes on while the game is paused), in order or at random.
class RandomizedMaterial : public Component {
  SKY_COMPONENT(RandomizedMaterial)
 public:
  Ref<Object> subject;  // whose renderer gets the material; empty: the own object
  std::vector<Material> materialList;
  bool applyOnStart = true;
  bool sequential = false;
  float period = 0.f;    // seconds of real time; 0 or less: no periodic change
  float timer = 0.f;     // seconds of real time left until the next change
  int currentIndex = 0;  // index applied last

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void SetRandom() { sequential = false; }
  void SetSequential() { sequential = true; }

 private:
  void ChooseAndApplyMaterial();
  static void SetMaterial(Object* go, const Material& mt);
};

}  // namespace sky
