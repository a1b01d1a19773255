/*
 * Checks the panel that shows one meter out of several and tells the controller which one to feed.
 * Stepping moves to the next usable meter, resets it and hands it to the controller; showing and
 * hiding only switch the current meter's object on or off. The tests compare three things that
 * must agree: the panel's index, the active objects and the controller's meter. The last test
 * follows the data the other way, from a moving object through the controller into the meter.
 */
#include <gtest/gtest.h>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "followers/InstantMotion.h"
#include "hud/BarMeterXYZ.h"
#include "hud/MeterPanelManager.h"
#include "support/MeterTestFixture.h"

namespace sky {
namespace {

class MeterPanelManagerTest : public test::MeterFixture {
 protected:
  // No frame is run here, so a test can still change the panel's fields before its first frame
  // picks the starting meter.
  void SetUp() override {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    for (int i = 0; i < 3; ++i) meters[i] = MakeMeter<BarMeterXYZ>({400.f, 200.f}, "Meter " + std::to_string(i));
    panel = scene->CreateObject("Panel")->AddComponent<MeterPanelManager>();
    panel->meters = {meters[0], meters[1], meters[2]};
    panel->universeManager = um;
  }
  // Which meters are active, as a string of 0 and 1.
  std::string Shown() const {
    std::string s;
    for (BarMeterXYZ* m : meters) s += m->GetObject()->ActiveSelf() ? '1' : '0';
    return s;
  }
  void SetTargets(float v) {
    for (BarMeterXYZ* m : meters) {
      m->SetX(v);
      m->SetY(v);
      m->SetZ(v);
    }
  }

  UniverseManager* um = nullptr;
  BarMeterXYZ* meters[3] = {};
  MeterPanelManager* panel = nullptr;
};

TEST_F(MeterPanelManagerTest, StepsRoundTheMetersShowingOnlyTheNewOneReset) {
  Frames(1);
  EXPECT_EQ(panel->meterIndex, 0);
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(um->xyzMeter.Get(), meters[0]);
  const struct {
    int index;
    const char* shown;
  } steps[] = {{1, "010"}, {2, "001"}, {0, "100"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.index);
    // Giving the three meters a target of 7 before each step shows that the one stepped to is set
    // back to 0 while another keeps its value.
    SetTargets(7.f);
    panel->ProceedToNextMeter();
    EXPECT_EQ(panel->meterIndex, s.index);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_TRUE(panel->IsShowingMeter());
    EXPECT_EQ(um->xyzMeter.Get(), meters[s.index]);
    EXPECT_EQ(meters[s.index]->x, 0.f);
    EXPECT_EQ(meters[s.index]->z, 0.f);
    EXPECT_EQ(meters[(s.index + 1) % 3]->x, 7.f);  // the others keep their targets
  }
}

TEST_F(MeterPanelManagerTest, HiddenPanelDoesNotStepAndShowingAgainKeepsTargets) {
  Frames(1);
  panel->ProceedToNextMeter();
  panel->ToggleShowingMeter();
  EXPECT_EQ(Shown(), "000");
  EXPECT_FALSE(panel->IsShowingMeter());
  panel->ProceedToNextMeter();
  EXPECT_EQ(panel->meterIndex, 1);
  EXPECT_EQ(Shown(), "000");
  meters[1]->SetX(42.f);
  // Clearing the controller's meter first makes it visible whether showing the panel again would
  // set it.
  um->SetXYZMeter(nullptr);
  panel->ShowMeter(true);
  EXPECT_EQ(Shown(), "010");
  EXPECT_EQ(meters[1]->x, 42.f);
  EXPECT_FALSE(um->xyzMeter);  // only stepping hands a meter on
  // An explicit hide followed by a toggle must show the meter again, so both calls work on the
  // same shown state.
  panel->ShowMeter(false);
  panel->ToggleShowingMeter();
  EXPECT_EQ(Shown(), "010");
}

TEST_F(MeterPanelManagerTest, ShowInitiallyFalseStartsHiddenWithTheFirstMeterCurrent) {
  panel->showInitially = false;
  Frames(1);
  EXPECT_EQ(Shown(), "000");
  EXPECT_EQ(panel->meterIndex, 0);
  EXPECT_EQ(um->xyzMeter.Get(), meters[0]);
  panel->ToggleShowingMeter();
  EXPECT_EQ(Shown(), "100");
}

// Choosing a meter needs both a controller and a list. With either one absent the index stays at
// -1, and neither showing nor stepping may use it to reach into the list.
TEST_F(MeterPanelManagerTest, WithoutControllerOrMetersNothingIsChosen) {
  for (bool withController : {false, true}) {
    SCOPED_TRACE(withController);
    auto* lone = scene->CreateObject("Lone Panel")->AddComponent<MeterPanelManager>();
    if (withController)
      lone->universeManager = um;  // but no meters
    else
      lone->meters = {meters[0], meters[1]};
    Frames(1);
    EXPECT_EQ(lone->meterIndex, -1);
    lone->ShowMeter(true);
    lone->ProceedToNextMeter();
    EXPECT_EQ(lone->meterIndex, -1);
    lone->ToggleShowingMeter();
    EXPECT_FALSE(lone->IsShowingMeter());
  }
}

TEST_F(MeterPanelManagerTest, EmptyEntriesArePassedOverSoThePanelNeverJams) {
  // The index counts the empty entries too, so the two usable meters are at 1 and 3, and stepping
  // on from 3 wraps past the empty entry 0 back to 1.
  panel->meters = {nullptr, meters[0], nullptr, meters[2]};
  // This meter is not in the new list, so the panel does not manage it; it is switched off by hand
  // to keep the middle digit at 0.
  meters[1]->GetObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(panel->meterIndex, 1);
  EXPECT_EQ(Shown(), "100");
  panel->ProceedToNextMeter();
  EXPECT_EQ(panel->meterIndex, 3);
  EXPECT_EQ(Shown(), "001");
  EXPECT_EQ(um->xyzMeter.Get(), meters[2]);
  panel->ProceedToNextMeter();
  EXPECT_EQ(panel->meterIndex, 1);
  EXPECT_TRUE(panel->IsShowingMeter());
  // With only an empty entry left, the search for the next meter has to end without finding one.
  // The controller keeps the meter it was last given.
  panel->meters = {nullptr};
  panel->ProceedToNextMeter();  // nothing left to show: hidden, nothing handed on
  EXPECT_FALSE(panel->IsShowingMeter());
  EXPECT_EQ(um->xyzMeter.Get(), meters[0]);
}

// The controller feeds the current meter the sensed velocity while the meter shows and the
// game runs.
TEST_F(MeterPanelManagerTest, ControllerFeedsTheShownMeterTheSensedVelocity) {
  Object* flyer = scene->CreateObject("Flyer");
  flyer->SetPosition({500.f, 0.f, 0.f});
  um->imFlyingObject = flyer->AddComponent<InstantMotion>();
  Frames(1, 0.02f);
  // The axes differ in size and Y in sign, so a mixed-up axis would show. Divided by the 0.02
  // second frame, the step reads as 50, -100 and 150 units a second.
  const Vec3 step{1.f, -2.f, 3.f};
  for (int i = 0; i < 4; ++i) {
    flyer->SetPosition(flyer->Position() + step);
    Frames(1, 0.02f);
  }
  EXPECT_NEAR(meters[0]->x, 50.f, 1e-2f);
  EXPECT_NEAR(meters[0]->y, -100.f, 1e-2f);
  EXPECT_NEAR(meters[0]->z, 150.f, 1e-2f);

  // The readings are taken on the controller's own axes: turned a quarter about Y, its forward
  // is world +X, so the X motion falls out of X and Z both.
  um->GetObject()->SetRotation(Euler(0.f, 90.f, 0.f));
  flyer->SetPosition(flyer->Position() + step);
  Frames(1, 0.02f);
  EXPECT_NEAR(meters[0]->x, 0.f, 1e-2f);
  EXPECT_NEAR(meters[0]->y, -100.f, 1e-2f);
  EXPECT_NEAR(meters[0]->z, 0.f, 1e-2f);
  um->GetObject()->SetRotation(QuatIdentity());

  // Paused: the targets stay although the sensor would read otherwise.
  Time::SetTimeScale(0.f);
  // If the meter were still fed, this 1 would be overwritten within the three frames.
  meters[0]->SetX(1.f);
  Frames(3, 0.02f);
  EXPECT_EQ(meters[0]->x, 1.f);
  Time::SetTimeScale(1.f);

  // Hidden: not fed.
  panel->ShowMeter(false);
  meters[0]->SetX(2.f);
  // Time runs again and the flyer moves, so being hidden is the only thing left that can keep the
  // target at 2.
  flyer->SetPosition(flyer->Position() + step);
  Frames(2, 0.02f);
  EXPECT_EQ(meters[0]->x, 2.f);
}

}  // namespace
}  // namespace sky
