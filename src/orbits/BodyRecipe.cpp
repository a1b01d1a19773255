#include "orbits/BodyRecipe.h"

#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

namespace sky {

Object* BodyRecipe::CreateSphere(Scene& scene, Object& components, float mass, const Material* material) {
  Object* sphere = Primitives::CreateSphere(scene, "Body", &components);
  sphere->tag = "Celestial Body";
  if (material) {
    if (auto* renderer = sphere->GetComponent<Renderer>()) renderer->material = *material;
  }
  auto* rb = sphere->AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->useGravity = false;
  rb->isKinematic = true;
  auto* audio = sphere->AddComponent<AudioSource>();
  audio->volume = 0.5f;
  audio->spatialBlend = 0.6f;
  // The follow camera sits thousands of units away: nearer than this a body's sounds are full.
  audio->minDistance = AUDIO_MIN_DISTANCE;
  sphere->AddComponent<ItemHealth>()->immortal = true;
  auto* damager = sphere->AddComponent<ItemContactDamager>();
  damager->damage = CONTACT_DAMAGE;
  damager->SetDamagableObjects({"Celestial Body"});
  return sphere;
}

}  // namespace sky
