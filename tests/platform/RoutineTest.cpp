#include <string>
#include <vector>

#include "support/SceneFixture.h"

namespace sky {
namespace {

class Runner : public Component {
  SKY_COMPONENT(Runner)
 public:
  std::vector<std::string> steps;
  int updates = 0;
  void Update() override { steps.push_back("Update" + std::to_string(++updates)); }

  Routine NoWait() {
    steps.push_back("body");
    co_return;
  }
  Routine EachFrame() {
    steps.push_back("begin");
    co_await NextFrame{};
    steps.push_back("next");
    co_await WaitEndOfFrame{};
    steps.push_back("eof");
  }
  Routine Game(float s) {
    co_await WaitSeconds{s};
    steps.push_back("game");
  }
  Routine Real(float s) {
    co_await WaitRealSeconds{s};
    steps.push_back("real");
  }
  Routine Until(const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    steps.push_back("until");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      steps.push_back("tick");
    }
  }
};

class Routines : public test::SceneFixture {
 protected:
  Runner* runner = scene->CreateObject("runner")->AddComponent<Runner>();
};

using Lines = std::vector<std::string>;

TEST_F(Routines, RunsAtOnceUpToFirstWait) {
  Routine r = runner->NoWait();
  EXPECT_EQ(runner->steps, Lines{"body"});
  EXPECT_TRUE(r.Done());
  Routine e = runner->EachFrame();
  EXPECT_EQ(runner->steps, (Lines{"body", "begin"}));
  EXPECT_FALSE(e.Done());
}

TEST_F(Routines, ResumeAfterUpdateOfNextFrameAndAtEndOfFrame) {
  runner->EachFrame();
  Frames(1);
  // Started outside a frame: the next frame's routine point follows its Update pass.
  EXPECT_EQ(runner->steps, (Lines{"begin", "Update1", "next", "eof"}));
}

TEST_F(Routines, GameWaitFreezesAtTimeScaleZeroRealWaitRunsOn) {
  runner->Game(0.5f);
  runner->Real(0.5f);
  Time::SetTimeScale(0.f);
  Frames(60);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "real"), 1);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "game"), 0);
  Time::SetTimeScale(1.f);
  Frames(29);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "game"), 0);
  Frames(2);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "game"), 1);
}

TEST_F(Routines, WaitUntilChecksFromNextFrame) {
  bool flag = true;  // already true: await_ready lets it through at once
  runner->Until(flag);
  EXPECT_EQ(runner->steps, Lines{"until"});
  flag = false;
  runner->steps.clear();
  runner->Until(flag);
  Frames(3);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "until"), 0);
  flag = true;
  Frames(1);
  EXPECT_EQ(runner->steps.back(), "until");
}

TEST_F(Routines, EndWhenObjectDeactivatedOrDestroyedOrStopped) {
  runner->Forever();
  Routine stoppable = runner->Forever();
  Frames(1);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "tick"), 2);
  stoppable.Stop();
  Frames(1);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "tick"), 3);
  EXPECT_TRUE(stoppable.Done());
  runner->GetObject()->SetActive(false);
  runner->GetObject()->SetActive(true);  // reactivation does not revive them
  Frames(2);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "tick"), 3);
  EXPECT_EQ(scene->RoutineCount(), 0u);
  runner->Forever();
  Scene::Destroy(runner->GetObject());
  Frames(2);
  EXPECT_EQ(scene->RoutineCount(), 0u);
}

}  // namespace
}  // namespace sky
