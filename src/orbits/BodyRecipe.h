#pragma once

namespace sky {

class Object;
class Scene;
struct Material;

// The one way a celestial body's sphere is made, for the bodies of star-system files and for those
// the generator forms: the "Body" sphere tagged "Celestial Body" below `components`, kinematic,
// with its sound, its health (immortal until something arms it) and its contact damage.
class BodyRecipe {
 public:
  static constexpr float AUDIO_MIN_DISTANCE = 4000.f;  // scene units: full loudness at the follow camera's distance
  static constexpr float CONTACT_DAMAGE = 100.f;

  // `material` may be null: the sphere keeps the renderer's default.
  static Object* CreateSphere(Scene& scene, Object& components, float mass, const Material* material);

 private:
  BodyRecipe() = delete;
};

}  // namespace sky
