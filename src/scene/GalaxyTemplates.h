#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Material.h"

namespace sky {

class Scene;
class Object;

// Galaxy templates built from star-system designs (read from files by GalaxyFile), as designers
// would lay them out: a galaxy object with a GalaxyManager and its light, bodies as "<name>" ->
// "Components" -> "Body" spheres, and each body's satellites listed as its siblings.
class GalaxyTemplates {
 public:
  enum class Look { Star, Rocky, Gas, Icy };
  struct BodyDesign {
    std::string name;
    int parent = -1;  // index of the body it orbits; -1 for the host
    float mass = 100.f;
    float diameter = 100.f;  // scene units
    float spinRpm = 2.f;
    float axialTilt = 0.f;   // degrees about Z
    float orbitMajor = 0.f;  // major diameter, scene units
    float eccentricity = 0.f;
    float orbitRpm = 0.f;
    Vec3 inclination{0.f};  // argument of periapsis, ascending node, inclination (degrees)
    Look look = Look::Rocky;
    Vec4 color{1.f};
    bool operator==(const BodyDesign&) const = default;
  };
  struct GalaxyDesign {
    std::string objectName;
    std::string idName;
    std::vector<BodyDesign> bodies;  // bodies[0] is the host (or none for a random galaxy)
    bool operator==(const GalaxyDesign&) const = default;
  };

  // No bodies: the star-system generator fills it.
  static GalaxyDesign Uncharted();

  // Builds the template tree; returns the template root (inert until copied).
  static Object* Build(Scene& scene, const GalaxyDesign& design);
  static Material MaterialFor(Look look, Vec4 color);

 private:
  GalaxyTemplates() = delete;
};

}  // namespace sky
