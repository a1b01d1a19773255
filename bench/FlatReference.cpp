#include "FlatReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Math.h"
#include "platform/Random.h"

namespace sky::bench {

CpuClock::CpuClock() : start(static_cast<long>(std::clock())) {}

double CpuClock::ElapsedNs() const {
  return static_cast<double>(static_cast<long>(std::clock()) - start) * 1e9 / static_cast<double>(CLOCKS_PER_SEC);
}

namespace {

// Runs `frame` (one pass over n items) until about 0.15 s of CPU time has gone, three times,
// and keeps the middle figure in nanoseconds per item.
template <class Frame>
double Measure(int n, Frame&& frame) {
  frame();  // warm
  double runs[3];
  for (double& r : runs) {
    CpuClock clock;
    long frames = 0;
    do {
      frame();
      ++frames;
    } while (clock.ElapsedNs() < 1.5e8);
    r = clock.ElapsedNs() / (static_cast<double>(frames) * std::max(1, n));
  }
  std::sort(runs, runs + 3);
  return runs[1];
}

struct Orbit {
  float theta, rpm, a, b, c;
};

// One frame of the orbit maths, shared by both references.
inline Vec3 StepOrbit(Orbit& o, float dt, float& stepDegrees) {
  const float e = o.c / o.a;
  float th = std::fmod(o.theta, 360.f);
  float d = std::fmod(std::abs(th), 360.f);
  if (d > 180.f) d -= 360.f;
  d = std::abs(d);
  const float f = ((1.f - e) * d - (2.f - (1.f - e)) * (d - 180.f)) / 180.f;
  float s = o.rpm * 6.f * dt * f;
  s = s > 0.f ? std::max(0.1f, s) : std::min(-0.1f, s);
  th = std::fmod(s + th, 360.f);
  o.theta = th;
  stepDegrees = s;
  const float rad = th * Deg2Rad;
  return {o.a * std::cos(rad) - o.c, 0.f, o.b * std::sin(rad)};
}

Orbit RandomOrbit(float small, float large) {
  Orbit o{};
  o.a = Random::Range(small, large);
  o.c = o.a * Random::Range(0.f, 0.3f);
  o.b = std::sqrt(o.a * o.a - o.c * o.c);
  o.rpm = Random::Range(-30.f, 30.f);
  return o;
}

struct Instance {  // 32 bytes, as a renderer's per-instance record
  Vec3 center;
  float size;
  Quat rotation;
};
static_assert(sizeof(Instance) == 32);

struct TailRecord {  // 16 bytes: where and when a tail point was left
  Vec3 position;
  float born;
};


}  // namespace

struct FlatSatellites::Data {
  static constexpr int kTail = 76;  // 30 a second for 2.5 s, and one
  std::vector<Orbit> orbit;
  std::vector<Quat> orbitTurn, spin;
  std::vector<float> spinRpm, radius, emitCarry;
  std::vector<Mat4> pivot;
  std::vector<std::uint32_t> tailHead;
  std::vector<TailRecord> tails;
  std::vector<Instance> instances;
  Vec4 planes[6];
  float now = 0.f;
  std::size_t drawn = 0;

  explicit Data(int count) {
    Random::Seed(3);
    const std::size_t n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i) {
      orbit.push_back(RandomOrbit(300.f, 700.f));
      orbitTurn.push_back(QuatIdentity());
      spin.push_back(QuatIdentity());
      spinRpm.push_back(20.f);
      radius.push_back(Random::Range(5.f, 15.f));
      emitCarry.push_back(Random::Range(0.f, 1.f));
      pivot.push_back(TRS(Vec3(0.f), Euler(Random::Range(-90.f, 90.f), Random::Range(-90.f, 90.f), 0.f), Vec3(1.f)));
      tailHead.push_back(0);
    }
    tails.resize(n * kTail);
    instances.resize(n);
    // A view that sees about half of the satellites.
    const Mat4 vp = glm::perspective(40.f * Deg2Rad, 16.f / 9.f, 1.f, 400000.f) *
                    glm::lookAt(Vec3(0.f, 0.f, -1500.f), Vec3(300.f, 0.f, 0.f), VecUp);
    for (int k = 0; k < 3; ++k) {
      planes[2 * k] = glm::row(vp, 3) + glm::row(vp, k);
      planes[2 * k + 1] = glm::row(vp, 3) - glm::row(vp, k);
    }
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }

  void Frame(float dt) {
    now += dt;
    drawn = 0;
    const std::size_t n = orbit.size();
    for (std::size_t i = 0; i < n; ++i) {
      float s = 0.f;
      const Vec3 p = StepOrbit(orbit[i], dt, s);
      orbitTurn[i] = glm::normalize(orbitTurn[i] * AngleAxis(-s, VecUp));
      spin[i] = glm::normalize(spin[i] * AngleAxis(spinRpm[i] * 6.f * dt, VecUp));
      const Mat4 world = pivot[i] * TRS(p, orbitTurn[i], Vec3(1.f));
      const Vec3 centre(world[3]);
      bool inside = true;
      for (const Vec4& pl : planes) inside = inside && glm::dot(Vec3(pl), centre) + pl.w >= -radius[i];
      if (inside) instances[drawn++] = {centre, radius[i] * 2.f, orbitTurn[i] * spin[i]};
      emitCarry[i] += 30.f * dt;
      while (emitCarry[i] >= 1.f) {
        emitCarry[i] -= 1.f;
        tails[i * kTail + tailHead[i]] = {centre, now};
        tailHead[i] = (tailHead[i] + 1) % kTail;
      }
    }
    benchmark::DoNotOptimize(instances.data());
    benchmark::DoNotOptimize(tails.data());
    benchmark::ClobberMemory();
  }
};

FlatSatellites::FlatSatellites(int n) : data(std::make_unique<Data>(n)) {}
FlatSatellites::~FlatSatellites() = default;
void FlatSatellites::Frame() { data->Frame(1.f / 60.f); }

struct BareOrbits::Data {
  std::vector<Orbit> orbit;
  std::vector<Quat> turn;
  std::vector<Mat4> world;
  Mat4 parent = TRS(Vec3(0.f), Euler(10.f, 20.f, 30.f), Vec3(1.f));

  explicit Data(int count) {
    Random::Seed(1);
    const std::size_t n = static_cast<std::size_t>(count);
    orbit.resize(n);
    for (Orbit& o : orbit) o = RandomOrbit(50.f, 30000.f);
    turn.assign(n, QuatIdentity());
    world.resize(n);
  }
  void Frame(float dt) {
    const std::size_t n = orbit.size();
    for (std::size_t i = 0; i < n; ++i) {
      float s = 0.f;
      const Vec3 p = StepOrbit(orbit[i], dt, s);
      turn[i] = glm::normalize(turn[i] * AngleAxis(-s, VecUp));
      world[i] = parent * TRS(p, turn[i], Vec3(1.f));
    }
    benchmark::DoNotOptimize(world.data());
    benchmark::ClobberMemory();
  }
};

BareOrbits::BareOrbits(int n) : data(std::make_unique<Data>(n)) {}
BareOrbits::~BareOrbits() = default;
void BareOrbits::Frame() { data->Frame(1.f / 60.f); }

double FlatReferenceNs(int n) {
  static std::map<int, double> measured;
  auto it = measured.find(n);
  if (it != measured.end()) return it->second;
  FlatSatellites flat(n);
  return measured[n] = Measure(n, [&] { flat.Frame(); });
}

double BareOrbitNs(int n) {
  static std::map<int, double> measured;
  auto it = measured.find(n);
  if (it != measured.end()) return it->second;
  BareOrbits bare(n);
  return measured[n] = Measure(n, [&] { bare.Frame(); });
}

double CpuRatio::Stop(benchmark::State& state, int units, const char* unit, double referenceNs,
                      const char* reference) {
  const double ns = clock.ElapsedNs() / (static_cast<double>(state.iterations()) * std::max(1, units));
  state.counters[std::string("cpu_ns_per_") + unit] = ns;
  if (referenceNs > 0.0) state.counters[std::string("x_") + reference] = ns / referenceNs;
  return ns;
}

}  // namespace sky::bench
