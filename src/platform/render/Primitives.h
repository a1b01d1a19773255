#pragma once
#include <string>

namespace sky {

class Object;
class Scene;

// Ready-made objects.
class Primitives {
 public:
  // A sphere of diameter 1: a Renderer and a SphereCollider of radius 0.5.
  static Object* CreateSphere(Scene& scene, std::string name, Object* parent = nullptr);

 private:
  Primitives() = delete;
};

}  // namespace sky
