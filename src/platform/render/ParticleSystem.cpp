#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/render/Texture.h"

namespace sky {

void ParticleSystem::Fields(FieldVisitor& v) {
  v("duration", duration);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("emissionRate", emissionRate);
  v("burstCount", burstCount);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("endColor", endColor);
  v("endSizeFactor", endSizeFactor);
  v("coneAngle", coneAngle);
  v("shapeRadius", shapeRadius);
  v("gravityModifier", gravityModifier);
  v("simulationSpace", simulationSpace);
  v("additive", additive);
  v("unscaledTime", unscaledTime);
  v("maxParticles", maxParticles);
  v("texture", texture);
}

void ParticleSystem::Awake() {
  ComponentList<ParticleSystem>::Add(this, slot);
  run.rng = GetHandle().index * 0x9E3779B1u + 0x7F4A7C15u;
  if (playOnAwake) Play();
}

void ParticleSystem::OnDestroy() { ComponentList<ParticleSystem>::Remove(this, slot); }
ParticleSystem::~ParticleSystem() { ComponentList<ParticleSystem>::Remove(this, slot); }

void ParticleSystem::Update() { Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

float ParticleSystem::Next() {
  // xorshift32: tiny and good enough for sprays of sparks.
  std::uint32_t x = run.rng ? run.rng : 0x1234567u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  run.rng = x;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

std::size_t ParticleSystem::Room() const {
  // Room for as many as live at once in the steady state, not for the cap: a tail that keeps
  // 75 alive under a cap of 1000 should not hold 1000.
  const float steady = std::max(0.f, emissionRate) * std::max(0.f, startLifetime) +
                       static_cast<float>(std::max(0, burstCount)) + 1.f;
  const float room = std::min(static_cast<float>(std::max(0, maxParticles)), std::ceil(std::min(steady, 1e6f)));
  return static_cast<std::size_t>(room);
}

void ParticleSystem::Play() {
  if (run.playing) return;
  run.playing = true;
  run.cycleTime = 0.f;
  run.emitCarry = 0.f;
  Settle();
  if (run.still) {
    if (run.pointRoom < Room() && run.pointCount == 0) {
      run.pointRoom = static_cast<std::uint32_t>(Room());
      run.points = std::make_unique<Point[]>(run.pointRoom);
      run.pointFirst = 0;
    }
  } else {
    MovingStore().reserve(Room());
  }
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  run.playing = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  if (run.moving) run.moving->clear();
  run.pointFirst = 0;
  run.pointCount = 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

Vec3 ParticleSystem::ToWorld(Vec3 p) const {
  if (simulationSpace == Space::World || !GetObject()) return p;
  return GetObject()->TransformPoint(p);
}

float ParticleSystem::Lifetime() const { return std::max(1e-3f, startLifetime); }

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return startSize * glm::mix(1.f, endSizeFactor, t);
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return glm::mix(startColor, endColor, t);
}

ParticleSystem::PointRuns ParticleSystem::Points() const {
  PointRuns r;
  if (!run.still || run.pointCount == 0) return r;
  const std::size_t size = run.pointRoom;
  r.first = run.points.get() + run.pointFirst;
  r.firstCount = std::min<std::size_t>(run.pointCount, size - run.pointFirst);
  r.second = run.points.get();
  r.secondCount = run.pointCount - r.firstCount;
  return r;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::Moving() const {
  static const std::vector<Particle> none;
  return run.moving ? *run.moving : none;
}

std::vector<ParticleSystem::Particle>& ParticleSystem::MovingStore() {
  if (!run.moving) run.moving = std::make_unique<std::vector<Particle>>();
  return *run.moving;
}

std::vector<ParticleSystem::Particle> ParticleSystem::Particles() const {
  if (!run.still) return Moving();
  std::vector<Particle> out;
  out.reserve(run.pointCount);
  const PointRuns r = Points();
  const float lifetime = Lifetime();
  auto add = [&](const Point* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      Particle q;
      q.position = PointPosition(p[i]);
      q.age = static_cast<float>(run.clock - PointBorn(p[i]));
      q.lifetime = lifetime;
      out.push_back(q);
    }
  };
  add(r.first, r.firstCount);
  add(r.second, r.secondCount);
  return out;
}

void ParticleSystem::Settle() {
  const bool still = StandsStill();
  if (still == run.still) return;
  if (still) {
    // Moving particles that have come to a halt: oldest first, as the ring keeps them.
    std::vector<Particle> moving;
    if (run.moving) moving.swap(*run.moving);
    run.moving.reset();
    std::sort(moving.begin(), moving.end(), [](const Particle& a, const Particle& b) { return a.age > b.age; });
    run.still = true;
    run.pointFirst = run.pointCount = 0;
    for (const Particle& p : moving) PushPoint(ToWorld(p.position), run.clock - p.age);
  } else {
    std::vector<Particle> moving = Particles();
    run.still = false;
    run.pointFirst = run.pointCount = 0;
    run.points.reset();
    run.pointRoom = 0;
    MovingStore() = std::move(moving);
  }
}

namespace {
constexpr std::int64_t kStepLimit = 32767;   // a coordinate's steps either side of the origin
constexpr std::int64_t kTickLimit = 65535;   // a birth's ticks after the time base
constexpr float kFinestStep = 1.f / 64.f;    // scene units
constexpr double kFinestTick = 1.0 / 4096.0;  // seconds

// The nearest whole number of steps, halves away from zero. `perStep` is a power of two, so the
// product is the quotient exactly; the rounding is std::round's without its call, wherever the
// whole part fits.
std::int64_t Steps(double offset, double perStep) {
  const double x = offset * perStep;
  if (std::abs(x) < 1e15) {
    const auto whole = static_cast<std::int64_t>(x);
    const double part = x - static_cast<double>(whole);
    return whole + (part >= 0.5) - (part <= -0.5);
  }
  const double k = std::round(x);
  return k > 1e15 ? std::int64_t{1} << 50 : k < -1e15 ? -(std::int64_t{1} << 50) : static_cast<std::int64_t>(k);
}
// Half as many steps, rounded half away from zero as the first rounding was.
std::int16_t Halved(std::int16_t k) { return static_cast<std::int16_t>(k >= 0 ? (k + 1) / 2 : -((1 - k) / 2)); }
}  // namespace

void ParticleSystem::PushPoint(Vec3 position, double born) {
  if (run.pointCount == run.pointRoom) {
    // Full: unrolled into a larger ring, oldest first.
    const std::size_t room = std::max<std::size_t>({4, std::size_t{run.pointRoom} * 2, Room()});
    auto larger = std::make_unique<Point[]>(room);
    for (std::size_t i = 0; i < run.pointCount; ++i) larger[i] = run.points[(run.pointFirst + i) % run.pointRoom];
    run.points = std::move(larger);
    run.pointRoom = static_cast<std::uint32_t>(room);
    run.pointFirst = 0;
  }
  Point* const ring = run.points.get();
  const std::size_t size = run.pointRoom;
  // The oldest birth is worked out again only when the oldest point or the time steps change.
  bool newOldest = run.pointCount == 0;
  auto each = [&](auto&& fn) {
    for (std::size_t i = 0, at = run.pointFirst; i < run.pointCount; ++i, at = at + 1 == size ? 0 : at + 1) fn(ring[at]);
  };
  // A point nowhere (an emitter gone to infinity) is kept at the origin rather than spoil the others.
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
  const glm::dvec3 at = finite ? glm::dvec3(position) : run.anchor;
  if (run.pointCount == 0) {
    run.anchor = at;
    run.step = kFinestStep;
    run.timeBase = born;
    run.tick = kFinestTick;
  }
  std::int64_t k[3];
  for (;;) {
    const double perStep = 1.0 / static_cast<double>(run.step);
    for (int a = 0; a < 3; ++a) k[a] = Steps(at[a] - run.anchor[a], perStep);
    if (std::abs(k[0]) <= kStepLimit && std::abs(k[1]) <= kStepLimit && std::abs(k[2]) <= kStepLimit) break;
    // Out of reach of the origin: move it by whole steps, so that no point moves, to put what
    // the ring holds at the edge it is leaving and give the tail the rest of the reach ahead.
    // A tail wider than three quarters of the reach doubles its steps instead, so that moves
    // stay rarer than once a lifetime and never scan the ring frame after frame.
    std::int64_t lo[3] = {k[0], k[1], k[2]}, hi[3] = {k[0], k[1], k[2]};
    each([&](const Point& p) {
      const std::int64_t q[3] = {p.x, p.y, p.z};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], q[a]), hi[a] = std::max(hi[a], q[a]);
    });
    constexpr std::int64_t kWidest = 3 * kStepLimit / 2;
    if (hi[0] - lo[0] <= kWidest && hi[1] - lo[1] <= kWidest && hi[2] - lo[2] <= kWidest) {
      std::int64_t shift[3];
      for (int a = 0; a < 3; ++a) {
        shift[a] = k[a] > kStepLimit ? lo[a] + kStepLimit : k[a] < -kStepLimit ? hi[a] - kStepLimit : 0;
        run.anchor[a] += static_cast<double>(shift[a]) * run.step;
      }
      each([&](Point& p) {
        p.x = static_cast<std::int16_t>(p.x - shift[0]);
        p.y = static_cast<std::int16_t>(p.y - shift[1]);
        p.z = static_cast<std::int16_t>(p.z - shift[2]);
      });
    } else {
      run.step *= 2.f;
      each([](Point& p) { p.x = Halved(p.x), p.y = Halved(p.y), p.z = Halved(p.z); });
    }
  }
  std::int64_t t = std::max<std::int64_t>(0, Steps(born - run.timeBase, 1.0 / run.tick));
  while (t > kTickLimit) {
    newOldest = true;
    // Births only grow: the oldest point's becomes the time base, or the ticks double.
    const std::uint16_t oldest = run.pointCount ? ring[run.pointFirst].born : static_cast<std::uint16_t>(0);
    if (oldest > 0 && t - oldest <= kTickLimit) {
      run.timeBase += static_cast<double>(oldest) * run.tick;
      each([oldest](Point& p) { p.born = static_cast<std::uint16_t>(p.born - oldest); });
    } else {
      run.tick *= 2.0;
      each([](Point& p) { p.born = static_cast<std::uint16_t>((p.born + 1u) / 2u); });
    }
    t = std::max<std::int64_t>(0, Steps(born - run.timeBase, 1.0 / run.tick));
  }
  ring[(run.pointFirst + run.pointCount) % size] = {static_cast<std::int16_t>(k[0]), static_cast<std::int16_t>(k[1]),
                                                    static_cast<std::int16_t>(k[2]), static_cast<std::uint16_t>(t)};
  ++run.pointCount;
  if (newOldest) NoteOldest();
}

void ParticleSystem::Spawn() {
  Settle();
  if (static_cast<int>(ParticleCount()) >= maxParticles) return;
  const Object* o = GetObject();
  // A direction inside the cone about forward, uniform over the cap's area. Both draws are made
  // for a point too, so the generator runs the same way whatever the settings.
  const float coneDraw = Next();
  const float phi = Next() * 6.2831853f;
  Vec3 offset(0.f);
  if (shapeRadius > 0.f) {
    Vec3 r(Next() * 2.f - 1.f, Next() * 2.f - 1.f, Next() * 2.f - 1.f);
    offset = r * shapeRadius;
  }
  if (run.still) {
    // A point has no direction, and without an offset no turn: the object's world position is
    // all it takes (one emitted every frame or two by every tail).
    // The owner's pose slot, kept on the component, spares reaching the object (a cache miss a
    // tail a frame).
    const Vec3 at = offset != Vec3(0.f) ? (o ? o->Position() + o->Rotation() * offset : offset)
                    : OwnerPose() != PoseStore::kNone ? PoseStore::Position(OwnerPose())
                    : o                            ? o->Position()
                                                   : offset;
    PushPoint(at, run.clock);
    return;
  }
  const float half = std::clamp(coneAngle, 0.f, 180.f) * Deg2Rad;
  const float cosT = 1.f - coneDraw * (1.f - std::cos(half));
  const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
  const Vec3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  Particle p;
  if (simulationSpace == Space::World && o) {
    Quat rot = o->Rotation();
    p.position = o->Position() + rot * offset;
    p.velocity = rot * local * startSpeed;
  } else {
    p.position = offset;
    p.velocity = local * startSpeed;
  }
  p.lifetime = Lifetime();
  MovingStore().push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.f) dt = 0.f;
  Settle();
  if (run.playing) {
    run.cycleTime += dt;
    run.emitCarry += std::max(0.f, emissionRate) * dt;
    int n = static_cast<int>(run.emitCarry);
    run.emitCarry -= static_cast<float>(n);
    Emit(n);
    if (run.cycleTime >= duration) {
      if (loop && duration > 0.f) {
        run.cycleTime = std::fmod(run.cycleTime, duration);
        Emit(burstCount);
      } else {
        run.playing = false;
      }
    }
  }
  run.clock += dt;
  if (run.still) {
    // Only the oldest can have run out: the points behind it were born later.
    const float lifetime = Lifetime();
    const std::size_t size = run.pointRoom;
    while (run.pointCount > 0 && run.clock - run.oldestBorn >= lifetime) {
      run.pointFirst = run.pointFirst + 1 == size ? 0 : run.pointFirst + 1;
      if (--run.pointCount > 0) NoteOldest();
    }
    return;
  }
  Vec3 g(0.f, -9.81f * gravityModifier, 0.f);
  if (!run.moving) return;
  auto& ps = *run.moving;
  for (std::size_t i = 0; i < ps.size();) {
    Particle& p = ps[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = ps.back();
      ps.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}

}  // namespace sky
