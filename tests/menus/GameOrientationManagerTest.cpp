/*
 * Exercises the manager that reduces the screen setting and the device orientation to two layouts,
 * portrait and landscape left, and the reactions that subscribe to its change event. Creation
 * order matters: a reaction created after the manager finds a decided layout at its first frame
 * and applies it, while one created earlier has to wait for an event. The manager registers itself
 * on creation, stays the single instance across scene changes, and gives up its place when
 * destroyed. Screen and input state are static, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menus/AutoRotateExternalActions.h"
#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Mode = GameOrientationManager::Mode;
using SO = ScreenOrientation;
using DO = DeviceOrientation;

class Orientation : public test::SceneFixture {
 protected:
  Orientation() { Screen::Reset(); }
  ~Orientation() override {
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }
  // The hold delays the component's awakening until it goes out of scope at the return. The mode
  // is therefore set before the manager decides whether to register, and the caller receives a
  // manager that has already awoken.
  GameOrientationManager* AddManager(Mode mode, const char* name = "Orientation") {
    Scene::AwakeHold hold(*scene);  // the mode is a scene setting: in place before creation
    auto* m = scene->CreateObject(name)->AddComponent<GameOrientationManager>();
    m->operationMode = mode;
    return m;
  }
  // A reaction that records what it was told, in order.
  AutoRotateExternalActions* AddReaction(std::vector<char>& seen, const char* name = "Reaction") {
    auto* r = scene->CreateObject(name)->AddComponent<AutoRotateExternalActions>();
    // The callbacks capture the vector by reference, so it must outlive every frame in which the
    // reaction can still fire.
    r->PortraitOrientation.Add([&seen] { seen.push_back('P'); });
    r->LandscapeOrientation.Add([&seen] { seen.push_back('L'); });
    return r;
  }
  static void Device(DO d) { Input::State().SetDeviceOrientation(d); }
};

TEST_F(Orientation, NormalModeFollowsTheSettingAndTheDeviceFromLandscapeLeft) {
  // A fixed setting wins over the device, and each pair of portrait or landscape variants
  // collapses to one result. Flat or unknown device positions leave the starting landscape left in
  // place. An unknown setting also ends at landscape left, even with the device held in portrait.
  struct Row {
    SO setting;
    DO device;
    SO expected;
  } rows[] = {
      {SO::AutoRotation, DO::Portrait, SO::Portrait},
      {SO::AutoRotation, DO::PortraitUpsideDown, SO::Portrait},
      {SO::AutoRotation, DO::LandscapeLeft, SO::LandscapeLeft},
      {SO::AutoRotation, DO::LandscapeRight, SO::LandscapeLeft},
      {SO::AutoRotation, DO::FaceUp, SO::LandscapeLeft},
      {SO::AutoRotation, DO::FaceDown, SO::LandscapeLeft},
      {SO::AutoRotation, DO::Unknown, SO::LandscapeLeft},
      {SO::Portrait, DO::LandscapeLeft, SO::Portrait},
      {SO::PortraitUpsideDown, DO::FaceUp, SO::Portrait},
      {SO::LandscapeLeft, DO::Portrait, SO::LandscapeLeft},
      {SO::LandscapeRight, DO::PortraitUpsideDown, SO::LandscapeLeft},
      {SO::Unknown, DO::Portrait, SO::LandscapeLeft},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "setting " << static_cast<int>(row.setting) << ", device "
                                    << static_cast<int>(row.device));
    // Each row needs a manager that has not decided yet. The old scene is released first, because
    // a plain assignment would build the new scene while the old manager was still registered.
    scene.reset();
    scene = std::make_unique<Scene>();
    Screen::SetOrientation(row.setting);
    Device(row.device);
    GameOrientationManager* m = AddManager(Mode::Normal);
    int fired = 0;
    m->OrientationChanged.Add([&fired] { ++fired; });
    EXPECT_EQ(m->GetOrientation(), SO::AutoRotation);  // before its first frame
    Frames(3);
    EXPECT_EQ(m->GetOrientation(), row.expected);
    // The manager starts at landscape left, so only a portrait result is a change.
    EXPECT_EQ(fired, row.expected == SO::Portrait ? 1 : 0);
  }
}

TEST_F(Orientation, TurningTheDeviceFiresOncePerLayoutChange) {
  GameOrientationManager* m = AddManager(Mode::Normal);
  int fired = 0;
  m->OrientationChanged.Add([&fired] { ++fired; });
  // The count is cumulative. Lying flat keeps the last layout: FaceUp after Portrait stays
  // portrait, and FaceDown after LandscapeRight stays landscape left, so neither adds an event.
  struct Step {
    DO device;
    SO expected;
    int firedSoFar;
  } steps[] = {
      {DO::LandscapeLeft, SO::LandscapeLeft, 0}, {DO::LandscapeRight, SO::LandscapeLeft, 0},
      {DO::Portrait, SO::Portrait, 1},           {DO::FaceUp, SO::Portrait, 1},
      {DO::PortraitUpsideDown, SO::Portrait, 1}, {DO::LandscapeRight, SO::LandscapeLeft, 2},
      {DO::FaceDown, SO::LandscapeLeft, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.device));
    Device(s.device);
    Frames(2);
    EXPECT_EQ(m->GetOrientation(), s.expected);
    EXPECT_EQ(fired, s.firedSoFar);
  }
}

TEST_F(Orientation, FixedModesIgnoreTheDevice) {
  for (Mode mode : {Mode::AlwaysPortrait, Mode::AlwaysLandscape}) {
    SCOPED_TRACE(static_cast<int>(mode));
    scene.reset();
    scene = std::make_unique<Scene>();
    const SO expected = mode == Mode::AlwaysPortrait ? SO::Portrait : SO::LandscapeLeft;
    GameOrientationManager* m = AddManager(mode);
    int fired = 0;
    m->OrientationChanged.Add([&fired] { ++fired; });
    for (DO d : {DO::Portrait, DO::LandscapeLeft, DO::FaceUp, DO::PortraitUpsideDown, DO::LandscapeRight}) {
      Device(d);
      Frames(1);
      EXPECT_EQ(m->GetOrientation(), expected);
    }
    // The portrait mode fires once, for leaving the initial landscape left, and the later device
    // positions add nothing. The landscape mode already matches its start and stays silent.
    EXPECT_EQ(fired, expected == SO::Portrait ? 1 : 0);
  }
}

TEST_F(Orientation, ModeOffRemovesItselfAndNoReactionEverMoves) {
  Device(DO::Portrait);
  GameOrientationManager* m = AddManager(Mode::Off);
  // The manager's object disappears during the coming frames, so it is watched through a Ref,
  // which turns false, and the raw pointer is not used again.
  Ref<Object> object = m->GetObject();
  // With the mode off the manager is not registered even before its first frame, so the reaction
  // added below finds nothing to subscribe to.
  EXPECT_EQ(GameOrientationManager::Instance(), nullptr);
  std::vector<char> seen;
  AddReaction(seen);
  Frames(3);
  EXPECT_FALSE(object);
  Device(DO::LandscapeLeft);
  Frames(2);
  EXPECT_TRUE(seen.empty());
}

TEST_F(Orientation, OneManagerIsRegisteredAndKeptAcrossSceneChanges) {
  GameOrientationManager* first = AddManager(Mode::Normal, "First");
  GameOrientationManager* second = AddManager(Mode::AlwaysPortrait, "Second");
  Ref<Object> secondObject = second->GetObject();
  EXPECT_EQ(GameOrientationManager::Instance(), first);
  // The second manager never replaces the first, and one frame later its whole object is gone, not
  // just the component.
  Frames(1);
  EXPECT_FALSE(secondObject);
  Ref<GameOrientationManager> kept = first;
  scene->CreateObject("Level Object");
  // The callback fills the next scene. The level object goes with the old one, while the manager
  // survives as the same instance.
  scene->ChangeScene([](Scene& s) { s.CreateObject("Next Level"); });
  Frames(2);
  ASSERT_TRUE(kept);
  EXPECT_EQ(GameOrientationManager::Instance(), kept.Get());
  EXPECT_EQ(scene->Find("Level Object"), nullptr);
  EXPECT_NE(scene->Find("Next Level"), nullptr);
  // It keeps deciding after the change.
  Device(DO::Portrait);
  Frames(1);
  EXPECT_EQ(kept->GetOrientation(), SO::Portrait);
}

TEST_F(Orientation, ADestroyedManagerIsNoLongerRegisteredAndALaterOneTakesOver) {
  GameOrientationManager* m = AddManager(Mode::Normal);
  Frames(1);
  // Immediate destruction frees the registration without waiting for a frame, so the manager
  // created next can claim it at once.
  scene->DestroyImmediate(m->GetObject());
  EXPECT_EQ(GameOrientationManager::Instance(), nullptr);
  GameOrientationManager* later = AddManager(Mode::AlwaysPortrait, "Later");
  EXPECT_EQ(GameOrientationManager::Instance(), later);
  Frames(2);
  EXPECT_EQ(later->GetOrientation(), SO::Portrait);
}

TEST_F(Orientation, ReactionsApplyTheCurrentLayoutAtTheirFirstFrameAndFollowChanges) {
  GameOrientationManager* m = AddManager(Mode::Normal);
  std::vector<char> seen;
  AddReaction(seen);  // its first frame comes after the manager's
  Frames(1);
  EXPECT_EQ(seen, (std::vector<char>{'L'}));
  Device(DO::Portrait);
  Frames(1);
  Device(DO::LandscapeRight);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<char>{'L', 'P', 'L'}));
  // One reaction means one subscription. Its two callbacks hang on the reaction itself and do not
  // count at the manager.
  EXPECT_EQ(m->OrientationChanged.Count(), 1u);
}

TEST_F(Orientation, AReactionWhoseFirstFrameComesFirstWaitsForTheFirstChange) {
  std::vector<char> seen;
  AutoRotateExternalActions* early = AddReaction(seen, "Early");
  GameOrientationManager* m = AddManager(Mode::Normal);
  (void)early;
  // In the first frame the reaction runs ahead of the manager and finds no decided layout. The
  // manager then settles on landscape left, which is where it starts, so no event reaches the
  // reaction either.
  Frames(2);
  EXPECT_TRUE(seen.empty());  // the manager was still at auto-rotation
  Device(DO::Portrait);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<char>{'P'}));
  EXPECT_EQ(m->GetOrientation(), SO::Portrait);
}

TEST_F(Orientation, ReactionsOutlivingOrOutlivedByTheManagerNeverReachIt) {
  GameOrientationManager* m = AddManager(Mode::Normal);
  std::vector<char> seen;
  AutoRotateExternalActions* gone = AddReaction(seen, "Gone");
  AddReaction(seen, "Stays");
  Frames(1);
  EXPECT_EQ(m->OrientationChanged.Count(), 2u);
  scene->DestroyImmediate(gone->GetObject());
  // The reaction unsubscribes as it is destroyed, before another frame runs, so the manager cannot
  // call into a dead component.
  EXPECT_EQ(m->OrientationChanged.Count(), 1u);
  // Both reactions wrote to this vector at their first frame. Emptying it lets the single 'P'
  // below prove that only the remaining one was told.
  seen.clear();
  Device(DO::Portrait);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<char>{'P'}));

  scene->DestroyImmediate(m->GetObject());
  std::vector<char> late;
  AddReaction(late, "Late");  // subscribes to nothing
  // Without a manager the turn to landscape reaches neither the orphaned reaction nor the late
  // one.
  Device(DO::LandscapeLeft);
  Frames(2);
  EXPECT_TRUE(late.empty());
  EXPECT_EQ(seen, (std::vector<char>{'P'}));
  scene->DestroyImmediate(scene->Find("Stays"));  // its manager is gone: nothing to remove from
  scene->DestroyImmediate(scene->Find("Late"));
}

}  // namespace
}  // namespace sky
