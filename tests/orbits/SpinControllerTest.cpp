#include <vector>

#include "orbits/EllipticSpinController.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/VisibilitySystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

constexpr float kDt = 1.f / 60.f;

// Sounds played here go through the shared mixer, which starts and ends each test empty.
class SpinMotion : public test::SceneFixture {
 protected:
  SpinMotion() { Audio::Reset(); }
  ~SpinMotion() override { Audio::Reset(); }
};

TEST_F(SpinMotion, SpinTurnsAboutTheChosenAxisInLocalOrWorldSpace) {
  struct Case {
    SpinController::Axis axis;
    bool local;
    Vec3 axisVector;
  };
  const std::vector<Case> cases = {
      {SpinController::Axis::X, true, VecRight},   {SpinController::Axis::Y, true, VecUp},
      {SpinController::Axis::Z, true, VecForward}, {SpinController::Axis::X, false, VecRight},
      {SpinController::Axis::Y, false, VecUp},     {SpinController::Axis::Z, false, VecForward},
  };
  const Quat start = Euler(30.f, 0.f, 45.f);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << static_cast<int>(k.axis) << " local " << k.local);
    Object* o = scene->CreateObject("spinner");
    o->SetLocalRotation(start);
    auto* spin = o->AddComponent<SpinController>();
    spin->SetSpinningAxis(k.axis);
    spin->SetRelativeToLocalSpace(k.local);
    spin->SetRPM(-15.f);
    Frames(1);  // first frame: starts and turns once
    Frames(9);
    const Quat turn = AngleAxis(-15.f * 6.f * kDt * 10.f, k.axisVector);
    const Quat expected = k.local ? start * turn : turn * start;
    EXPECT_LT(Angle(o->LocalRotation(), expected), 0.01f);
    Scene::Destroy(o);
  }
}

// Spins of one rate and axis share the turn worked out for the first of them: spins of other
// rates or axes, stepped in between in the same frame, each still turn by their own.
TEST_F(SpinMotion, InterleavedSpinsOfMixedRatesAndAxesEachTurnByTheirOwn) {
  struct Case {
    SpinController::Axis axis;
    float rpm;
    Vec3 axisVector;
  };
  const std::vector<Case> cases = {
      {SpinController::Axis::Y, 20.f, VecUp},     {SpinController::Axis::X, 20.f, VecRight},
      {SpinController::Axis::Y, 20.f, VecUp},     {SpinController::Axis::Y, -7.5f, VecUp},
      {SpinController::Axis::Z, -7.5f, VecForward}, {SpinController::Axis::Y, 20.f, VecUp},
      {SpinController::Axis::X, 0.f, VecRight},   {SpinController::Axis::X, 33.f, VecRight},
  };
  const Quat start = Euler(10.f, 70.f, -25.f);
  std::vector<Object*> spinners;
  for (const Case& k : cases) {
    Object* o = scene->CreateObject("spinner");
    o->SetLocalRotation(start);
    auto* spin = o->AddComponent<SpinController>();
    spin->SetSpinningAxis(k.axis);
    spin->SetRPM(k.rpm);
    spinners.push_back(o);
  }
  Frames(1);  // the first frame starts them and turns each once
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "spinner " << i);
    const Quat expected = glm::normalize(start * AngleAxis(cases[i].rpm * 6.f * kDt, cases[i].axisVector));
    EXPECT_EQ(spinners[i]->LocalRotation(), expected);
  }
}

// The renderer a spin last found may be destroyed while the spin lives on, among enough others
// that the frame reads ahead of each: from then on it spins as one without a renderer, and
// nothing reads the renderer that went.
TEST_F(SpinMotion, ASpinWhoseRendererIsDestroyedTurnsAsOneWithout) {
  VisibilitySystem visibility;
  scene->AddSystem(&visibility);
  scene->CreateObject("eye")->AddComponent<Camera>();  // at the origin, looking along +Z
  for (int i = 0; i < 16; ++i) scene->CreateObject("plain")->AddComponent<SpinController>();
  Object* ball = scene->CreateObject("ball");
  ball->SetPosition(Vec3(0, 0, -10));  // behind the camera: not seen
  auto* renderer = ball->AddComponent<Renderer>();
  ball->AddComponent<SpinController>()->rpm = 60.f;
  for (int i = 0; i < 16; ++i) scene->CreateObject("plain")->AddComponent<SpinController>();
  Frames(3);
  const Quat unseen = ball->LocalRotation();
  Frames(3);
  ASSERT_EQ(ball->LocalRotation(), unseen);
  Scene::Destroy(renderer);
  Frames(3);
  EXPECT_GT(Angle(ball->LocalRotation(), unseen), 1.f);
}

TEST_F(SpinMotion, SpinStandsStillWhileStoppedOrAtTimeScaleZero) {
  Object* o = scene->CreateObject("spinner");
  auto* spin = o->AddComponent<SpinController>();
  spin->Stop();
  Frames(1);
  EXPECT_FALSE(spin->IsStopped());  // the first frame clears it
  spin->Stop();
  const Quat held = o->LocalRotation();
  Frames(5);
  EXPECT_EQ(o->LocalRotation(), held);
  spin->Resume();
  Time::SetTimeScale(0.f);
  Frames(5);
  EXPECT_EQ(o->LocalRotation(), held);
  Time::SetTimeScale(1.f);
  Frames(1);
  EXPECT_GT(Angle(o->LocalRotation(), held), 1.f);
}

// The spin is skipped while the object's renderer is off screen, and goes on once it is seen.
TEST_F(SpinMotion, SpinOnlyWhileTheRendererIsSeen) {
  VisibilitySystem visibility;
  scene->AddSystem(&visibility);
  scene->CreateObject("eye")->AddComponent<Camera>();  // at the origin, looking along +Z
  Object* ball = scene->CreateObject("ball");
  ball->AddComponent<Renderer>();
  auto* spin = ball->AddComponent<SpinController>();
  spin->rpm = 60.f;
  Object* plain = scene->CreateObject("plain");  // no renderer: always counts as seen
  plain->SetPosition(Vec3(0, 0, -50));
  plain->AddComponent<SpinController>()->rpm = 60.f;

  struct Step {
    Vec3 where;
    bool turns;
  };
  for (const Step& s : std::vector<Step>{{{0, 0, 10}, true}, {{0, 0, -10}, false}, {{0, 0, 10}, true}}) {
    SCOPED_TRACE(testing::Message() << "at z " << s.where.z);
    ball->SetPosition(s.where);
    Frames(2);  // one pass to see it, then the spin reads the result
    const Quat before = ball->LocalRotation();
    const Quat plainBefore = plain->LocalRotation();
    Frames(5);
    EXPECT_EQ(spin->IsVisible(), s.turns);
    EXPECT_EQ(Angle(ball->LocalRotation(), before) > 1.f, s.turns);
    EXPECT_GT(Angle(plain->LocalRotation(), plainBefore), 1.f);
  }
  scene->RemoveSystem(&visibility);
}

// Both controllers loop their sound from the first frame; stopping the motion or the game time
// leaves it playing.
TEST_F(SpinMotion, SpinningSoundLoopsFromTheFirstFrameWhateverTheMotion) {
  AudioSystem audio;  // moves the voices on, so a clip that does not loop ends
  scene->AddSystem(&audio);
  Ref<AudioClip> hum = AudioClips::Add(AudioClip("test hum", 1, 8000, std::vector<float>(800, 0.1f)));
  Object* orbitObject = scene->CreateObject("orbit");
  auto* orbitSource = orbitObject->AddComponent<AudioSource>();
  auto* orbit = orbitObject->AddComponent<EllipticSpinController>();
  orbit->spinningSound = hum;
  Object* spinObject = scene->CreateObject("spin");
  auto* spinSource = spinObject->AddComponent<AudioSource>();
  auto* spin = spinObject->AddComponent<SpinController>();
  spin->spinningSound = hum;
  // A controller without a source, and a source without a sound, play nothing.
  scene->CreateObject("silent")->AddComponent<EllipticSpinController>()->spinningSound = hum;
  Object* mute = scene->CreateObject("mute");
  auto* muteSource = mute->AddComponent<AudioSource>();
  mute->AddComponent<SpinController>();
  EXPECT_FALSE(orbitSource->IsPlaying());
  auto* once = scene->CreateObject("once")->AddComponent<AudioSource>();
  once->clip = hum;

  Frames(1);
  once->Play();
  for (AudioSource* source : {orbitSource, spinSource}) {
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip.Get(), hum.Get());
  }
  EXPECT_FALSE(muteSource->IsPlaying());
  orbit->Stop();
  spin->Stop();
  Time::SetTimeScale(0.f);
  Frames(120);  // well past the clip's 0.1 s: only a loop is still playing
  EXPECT_TRUE(orbitSource->IsPlaying());
  EXPECT_TRUE(spinSource->IsPlaying());
  EXPECT_FALSE(once->IsPlaying());
  scene->RemoveSystem(&audio);
}

}  // namespace
}  // namespace sky
