#pragma once
#include <cstdint>
#include <memory>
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
//
// Particles that never move (no speed, no gravity, world space: a satellite's tail) are kept as
// points, where and when each was left, in a ring oldest first: the step writes one when it is
// emitted and drops it when its life is over, and never touches the others; the renderer works
// out their age, size and colour on the GPU.
class ParticleSystem : public Component {
  SKY_COMPONENT(ParticleSystem)
 public:
  enum class Space : std::uint8_t { Local, World };

  // Size and colour follow from the age (SizeOf, ColorOf), so the record stays small.
  struct Particle {
    Vec3 position{0.f};  // in the simulation space
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
  };
  // A particle that stays where it was emitted, 8 bytes: where and when, as steps from the ring's
  // own origin (PointPosition, PointBorn). The steps are as fine as the tail's extent allows, a
  // fraction of a unit for any tail a satellite leaves, so a tail of 76 costs 608 bytes, not 1216.
  struct Point {
    std::int16_t x = 0, y = 0, z = 0;
    std::uint16_t born = 0;
  };
  // The points oldest first, in two runs: the second starts at the ring's own start and is empty
  // unless the ring wraps.
  struct PointRuns {
    const Point* first = nullptr;
    std::size_t firstCount = 0;
    const Point* second = nullptr;
    std::size_t secondCount = 0;
  };

  // The settings every step reads first (next to the live state), the others after it.
  float duration = 5.f;       // seconds of one emission cycle
  float emissionRate = 10.f;  // particles per second
  float startLifetime = 5.f;  // seconds
  float startSpeed = 5.f;     // scene units per second, along the emission direction
  float gravityModifier = 0.f;  // times 9.81 scene units per second squared, downward
  float shapeRadius = 0.f;      // particles start up to this far from the centre
  int maxParticles = 1000;
  Space simulationSpace = Space::World;
  bool loop = true;
  bool unscaledTime = false;  // run on real time, on through a pause (rocket exhaust)
  bool playOnAwake = true;
  bool additive = true;  // blending: add light, or cover with alpha

 private:
  // Live state; a copy (a template's clone) starts stopped and empty. What every step reads sits
  // first, beside the settings it reads, so a tail's quiet step touches two cache lines.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    bool still = false;  // the live particles are points
    bool playing = false;
    float cycleTime = 0.f;
    float emitCarry = 0.f;
    // The points: a ring of pointRoom, pointCount from pointFirst on, wrapping. A bare array,
    // since every satellite keeps one and never resizes it in the steady state.
    std::uint32_t pointCount = 0;
    std::uint32_t pointFirst = 0;
    std::uint32_t pointRoom = 0;
    double clock = 0.0;
    double oldestBorn = 0.0;  // of the point at pointFirst, while there is one
    std::uint32_t rng = 0;
    // The points' origin and steps. Moving the origin by whole steps, or making the steps
    // coarser, is all a ring ever does to the points it holds.
    float step = 0.f;
    std::unique_ptr<Point[]> points;
    glm::dvec3 anchor{0.0};
    double timeBase = 0.0;
    double tick = 0.0;
    // Moving ones, made only for systems that have had any: a tail never does.
    std::unique_ptr<std::vector<Particle>> moving;
  };

  Runtime run;

 public:
  int burstCount = 0;     // particles at the start of each cycle
  float startSize = 1.f;  // scene units
  Vec4 startColor{1.f};
  Vec4 endColor{1.f, 1.f, 1.f, 0.f};  // colour at the end of a particle's life
  float endSizeFactor = 1.f;          // size at the end of life, times startSize
  float coneAngle = 25.f;             // degrees about the object's Forward(); 180 emits all round
  Ref<Texture> texture;               // empty: the "Particle" texture

  void Play();
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return run.playing; }
  bool IsAlive() const { return run.playing || ParticleCount() > 0; }
  std::size_t ParticleCount() const { return run.still ? run.pointCount : run.moving ? run.moving->size() : 0; }
  // Particles now, positions in the simulation space: a copy, for checks and tools.
  std::vector<Particle> Particles() const;
  // The live particles in the form they are kept: points (KeepsPoints()) or moving particles.
  bool KeepsPoints() const { return run.still; }
  PointRuns Points() const;
  // A kept point's world position, and its birth on the system's clock.
  Vec3 PointPosition(const Point& p) const {
    return Vec3(run.anchor + glm::dvec3(p.x, p.y, p.z) * static_cast<double>(run.step));
  }
  double PointBorn(const Point& p) const { return run.timeBase + static_cast<double>(p.born) * run.tick; }
  const std::vector<Particle>& Moving() const;
  // Seconds this system has run (game or real time, as it steps).
  double Clock() const { return run.clock; }
  // True when the settings make particles that never move.
  bool StandsStill() const {
    return startSpeed == 0.f && gravityModifier == 0.f && simulationSpace == Space::World;
  }
  float Lifetime() const;  // of particles emitted now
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
  void Spawn();
  // Keeps the particles in the form the settings call for now, converting those alive.
  void Settle();
  void PushPoint(Vec3 position, double born);
  std::vector<Particle>& MovingStore();  // made on first use
  void NoteOldest() { run.oldestBorn = PointBorn(run.points[run.pointFirst]); }
  std::size_t Room() const;  // as many as live at once in the steady state, within the cap
  float Next();              // 0..1 from the system's own generator, so effects never disturb Random

  ComponentList<ParticleSystem>::Slot slot;
};

}  // namespace sky
