#include "platform/render/Primitives.h"

#include "platform/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"

namespace sky {

Object* Primitives::CreateSphere(Scene& scene, std::string name, Object* parent) {
  Object* o = scene.CreateObject(std::move(name), parent);
  o->AddComponent<Renderer>();
  o->AddComponent<SphereCollider>();
  return o;
}

}  // namespace sky
