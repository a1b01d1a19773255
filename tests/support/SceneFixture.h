#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/DevLog.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sky::test {

// A fresh scene on the null backends with time at zero and a seeded generator.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    Time::Reset();
    Random::Seed(12345);
    DevLog::Clear();
    scene = std::make_unique<Scene>();
  }
  ~SceneFixture() override {
    scene.reset();
    Time::Reset();
  }
  // Frames of 1/60 s real time.
  void Frames(int n, float dt = 1.f / 60.f) { scene->RunFrames(n, dt); }

  std::unique_ptr<Scene> scene;
};

}  // namespace sky::test
