#include "orbits/RandomizedMaterial.h"

#include <cmath>

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"

namespace sky {

void RandomizedMaterial::Fields(FieldVisitor& v) {
  v("subject", subject);
  v("materialList", materialList);
  v("applyOnStart", applyOnStart);
  v("sequential", sequential);
  v("period", period);
  v("timer", timer);
  v("currentIndex", currentIndex);
}

void RandomizedMaterial::Start() {
  if (!subject) subject = GetObject();
  // Read back from a dump, the material picked and the timer are as they were.
  if (!subject || materialList.empty() || Restoring()) return;
  currentIndex = static_cast<int>(materialList.size()) - 1;  // the first sequential pick is entry 0
  if (applyOnStart) ChooseAndApplyMaterial();
  timer = std::abs(period);
}

void RandomizedMaterial::Update() {
  if (!subject || !(period > 0.f) || materialList.empty()) return;
  if (timer > 0.f) {
    timer -= Time::UnscaledDeltaTime();
  } else {
    timer = std::abs(period);
    ChooseAndApplyMaterial();
  }
}

void RandomizedMaterial::ChooseAndApplyMaterial() {
  const int size = static_cast<int>(materialList.size());
  if (size == 0) return;
  // An index out of the list (set in the scene) restarts the sequence at entry 0.
  int index = sequential ? (currentIndex >= 0 ? currentIndex + 1 : 0) % size : Random::Index(size);
  currentIndex = index;
  SetMaterial(subject.Get(), materialList[static_cast<std::size_t>(index)]);
}

void RandomizedMaterial::SetMaterial(Object* go, const Material& mt) {
  if (!go) return;
  if (auto* renderer = go->GetComponent<Renderer>()) renderer->material = mt;
}

}  // namespace sky
