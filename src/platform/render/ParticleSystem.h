#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Texture;

// Billboard particles on game time (or real time with unscaledTime). Emits `emissionRate` particles a second (plus `burstCount` at
// each start of a cycle) for `duration` seconds, again and again when `loop` is set. The particles
// live on after the emission stops; IsAlive() is true until the last one is gone.
class ParticleSystem : public Component {
  SKY_COMPONENT(ParticleSystem)
 public:
  enum class Space { Local, World };

  // Size and colour follow from the age (SizeOf, ColorOf), so the record stays small: a tail
  // holds dozens of these per satellite.
  struct Particle {
    Vec3 position{0.f};  // in the simulation space
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
  };

  float duration = 5.f;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 10.f;  // particles per second
  int burstCount = 0;         // particles at the start of each cycle
  float startLifetime = 5.f;  // seconds
  float startSpeed = 5.f;     // scene units per second, along the emission direction
  float startSize = 1.f;      // scene units
  Vec4 startColor{1.f};
  Vec4 endColor{1.f, 1.f, 1.f, 0.f};  // colour at the end of a particle's life
  float endSizeFactor = 1.f;          // size at the end of life, times startSize
  float coneAngle = 25.f;             // degrees about the object's Forward(); 180 emits all round
  float shapeRadius = 0.f;            // particles start up to this far from the centre
  float gravityModifier = 0.f;        // times 9.81 scene units per second squared, downward
  Space simulationSpace = Space::World;
  bool additive = true;       // blending: add light, or cover with alpha
  bool unscaledTime = false;  // run on real time, on through a pause (rocket exhaust)
  int maxParticles = 1000;
  Ref<Texture> texture;  // empty: the "Particle" texture

  void Play();
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return run.playing; }
  bool IsAlive() const { return run.playing || !run.particles.empty(); }
  // Particles now, positions in the simulation space.
  const std::vector<Particle>& Particles() const { return run.particles; }
  Vec3 ToWorld(Vec3 p) const;
  // From startSize and startColor at birth to endSizeFactor and endColor at the end of life.
  float SizeOf(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;
  // Advances by `dt` game seconds (the every-frame step does this).
  void Simulate(float dt);

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  ~ParticleSystem() override;

  static const std::vector<ParticleSystem*>& All() { return ComponentList<ParticleSystem>::All(); }
  ComponentList<ParticleSystem>::Slot& SlotOf() { return slot; }

 private:
  // Live state; a copy (a template's clone) starts stopped and empty.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    std::vector<Particle> particles;
    bool playing = false;
    float cycleTime = 0.f;
    float emitCarry = 0.f;
    std::uint32_t rng = 0;
  };

  void Spawn();
  float Next();  // 0..1 from the system's own generator, so effects never disturb Random

  ComponentList<ParticleSystem>::Slot slot;
  Runtime run;
};

}  // namespace sky
