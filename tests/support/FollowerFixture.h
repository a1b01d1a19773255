#pragma once
// Followers made as a scene makes them, targets, and a frame-by-frame record of when they moved.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace sky::test {

inline const Vec3 kAway{999.f, -999.f, 999.f};

inline bool Near(Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-3f; }

class FollowerFixture : public SceneFixture {
 protected:
  FollowerFixture() { Prefs::DeleteAll(); }
  ~FollowerFixture() override { Prefs::DeleteAll(); }

  Object* Target(std::string name, Vec3 at) {
    Object* o = scene->CreateObject(std::move(name));
    o->SetPosition(at);
    return o;
  }

  // Adds T to a hidden object, lets `setup` fill its scene settings, then shows it, so the
  // creation moment sees the settings as a scene would.
  template <class T, class F>
  T* Follower(F setup) {
    Object* o = scene->CreateObject("follower");
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    setup(*c);
    o->SetActive(true);
    return c;
  }

  // Runs frames and reports on which (1-based) frames the follower moved: before each frame it is
  // parked far away, so any copy shows.
  std::vector<int> MovedFrames(Object* follower, int frames, float dt) {
    std::vector<int> moved;
    for (int f = 1; f <= frames; ++f) {
      follower->SetPosition(kAway);
      Frames(1, dt);
      if (!Near(follower->Position(), kAway)) moved.push_back(f);
    }
    return moved;
  }
};

// When a follower moves for a given period, frame length and time scale.
struct PeriodCase {
  const char* name;
  float period;
  float dt;
  float timeScale;
  std::vector<int> expected;
};

inline const std::vector<PeriodCase> kPeriodCases = {
    {"one second in quarter frames", 1.f, 0.25f, 1.f, {1, 6, 11}},
    {"paused game keeps the real-time period", 1.f, 0.25f, 0.f, {1, 6, 11}},
    {"slow motion keeps the real-time period", 1.f, 0.25f, 0.1f, {1, 6, 11}},
    {"two seconds in quarter frames", 2.f, 0.25f, 1.f, {1, 10}},
    {"two seconds in half-second frames", 2.f, 0.5f, 1.f, {1, 6, 11}},
    {"two seconds in half-second frames, paused", 2.f, 0.5f, 0.f, {1, 6, 11}},
    {"zero period: every frame", 0.f, 0.25f, 1.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"negative period: every frame", -1.f, 0.25f, 0.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

}  // namespace sky::test
