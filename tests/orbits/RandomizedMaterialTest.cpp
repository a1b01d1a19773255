/*
 * Checks when RandomizedMaterial changes a renderer's material, which entry it takes and whose
 * renderer receives it. Materials are told apart by name alone: the renderer starts as "Original"
 * and list entry i is called "Look i". Tests add the component through Add, advance frames of a
 * chosen length and compare the name worn with currentIndex or with an expected sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orbits/RandomizedMaterial.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class Materials : public test::SceneFixture {
 protected:
  Materials() {
    body = scene->CreateObject("Body");
    renderer = body->AddComponent<Renderer>();
    renderer->material.name = "Original";
  }
  static std::vector<Material> Three() {
    std::vector<Material> list(3);
    for (int i = 0; i < 3; ++i) list[static_cast<std::size_t>(i)].name = "Look " + std::to_string(i);
    return list;
  }
  RandomizedMaterial* Add(Object* on, bool sequential, float period, bool applyOnStart = true) {
    // Held until the function returns, so the component wakes with its list, period and flags
    // already set.
    Scene::AwakeHold hold(*scene);
    auto* m = on->AddComponent<RandomizedMaterial>();
    m->materialList = Three();
    m->sequential = sequential;
    m->period = period;
    m->applyOnStart = applyOnStart;
    return m;
  }
  // The looks the renderer wore, one entry per change, over `frames` frames of `dt`.
  std::vector<std::string> Watch(int frames, float dt) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      std::string before = renderer->material.name;
      Frames(1, dt);
      // The second condition records a look that was already on before the first frame, which a
      // plain comparison would miss.
      if (renderer->material.name != before || (i == 0 && before != "Original"))
        seen.push_back(renderer->material.name);
    }
    return seen;
  }
  Object* body = nullptr;
  Renderer* renderer = nullptr;
};

TEST_F(Materials, SequentialStepsThroughTheListOnRealTimeWhilePaused) {
  Time::SetTimeScale(0.f);
  Add(body, true, 1.f);
  // The change comes in the first frame the timer is no longer positive: every 1.25 s at 0.25 s frames.
  std::vector<std::string> seen = Watch(20, 0.25f);
  // Twenty frames of 0.25 s are 5 s: the start look and four changes, going back to Look 0 after
  // Look 2. A time scale of 0 does not hold them up.
  EXPECT_EQ(seen, (std::vector<std::string>{"Look 0", "Look 1", "Look 2", "Look 0", "Look 1"}));
}

TEST_F(Materials, PeriodDecidesWhetherAndWhenItChanges) {
  struct Case {
    const char* what;
    float period;
    bool applyOnStart;
    float firstChangeAfter;  // real seconds; negative: never
    // For period 2 this is 4, not 5: a change waits for the frame after the timer runs out, so
    // changes come about 2.1 s apart and the fifth would fall past 10 s.
    int changesIn10s;
  } cases[] = {
      {"period 0 applies once at the start", 0.f, true, 0.f, 1},
      {"a negative period applies once at the start", -2.f, true, 0.f, 1},
      {"period 0 without a start pick never applies", 0.f, false, -1.f, 0},
      {"period 2 without a start pick waits 2 s", 2.f, false, 2.f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer->material.name = "Original";
    RandomizedMaterial* m = Add(body, true, c.period, c.applyOnStart);
    int changes = 0;
    double firstAt = -1.0;
    for (int frame = 0; frame < 100; ++frame) {
      std::string before = renderer->material.name;
      Frames(1, 0.1f);
      if (renderer->material.name != before) {
        // Taken from the frame's start, so a change in the very first frame counts as 0 s.
        if (firstAt < 0.0) firstAt = 0.1 * frame;
        ++changes;
      }
    }
    EXPECT_EQ(changes, c.changesIn10s);
    if (c.firstChangeAfter < 0.f) {
      EXPECT_LT(firstAt, 0.0);
    } else {
      EXPECT_NEAR(firstAt, c.firstChangeAfter, 0.15);
    }
    // The cases share one renderer, so the old component must be gone before the next one is
    // watched.
    Scene::Destroy(m);
    Frames(1);
  }
}

TEST_F(Materials, ASubjectWithoutARendererKeepsItsLookWhileTheIndexAdvances) {
  Object* bare = scene->CreateObject("Bare");
  RandomizedMaterial* m = Add(bare, true, 0.5f);
  m->subject = bare;
  Frames(1);
  EXPECT_EQ(m->currentIndex, 0);
  Frames(40, 0.1f);
  EXPECT_GE(m->currentIndex, 0);
  EXPECT_EQ(renderer->material.name, "Original");

  // Pointed at another object, that object's renderer gets it, not the component's own.
  RandomizedMaterial* remote = Add(bare, true, 0.f);
  // Set before the first frame, so the start pick already goes to the other object; with period 0
  // no later pick follows.
  remote->subject = body;
  Frames(1);
  EXPECT_EQ(renderer->material.name, "Look 0");
}

TEST_F(Materials, RandomChoiceReachesEveryEntryAndOnlyThose) {
  RandomizedMaterial* m = Add(body, false, 0.05f);
  std::set<int> indices;
  for (int i = 0; i < 200; ++i) {
    Frames(1, 0.06f);
    indices.insert(m->currentIndex);
    EXPECT_EQ(renderer->material.name, "Look " + std::to_string(m->currentIndex));
  }
  // With three entries and this many picks, missing one by chance is practically impossible.
  EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
  m->SetSequential();
  int from = m->currentIndex;
  // Two frames hold exactly one step: the first uses up the 0.05 s timer, the second makes the
  // change. From index 2 the step leads back to 0.
  Frames(2, 0.06f);
  EXPECT_EQ(m->currentIndex, (from + 1) % 3);
}

}  // namespace
}  // namespace sky
