#include <utility>
#include <vector>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "orbits/CelestialObject.h"
#include "platform/ui/Slider.h"
#include "support/CameraRigFixture.h"

namespace sky {
namespace {

// The controller with its three sliders bound as the scene binds them. The probe is made before
// the controller so its first frame runs first and the start-up backup reaches the rig.
class CameraCommands : public test::CameraRigFixture {
 protected:
  void SetUp() override {
    CameraRigFixture::SetUp();
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    um->vCamManager = manager;
    sideway = MakeSlider("Sideway", [this](float v) { um->SetCameraSideway(v); });
    elevation = MakeSlider("Elevation", [this](float v) { um->SetCameraElevation(v); });
    fov = MakeSlider("FOV", [this](float v) { um->SetCameraFOV(v); });
    um->sldSetVCSideway = sideway;
    um->sldSetVCElevation = elevation;
    um->sldSetVCFOV = fov;
  }
  Slider* MakeSlider(const char* name, Hook<float>::Listener bound) {
    auto* s = scene->CreateObject(name)->AddComponent<Slider>();
    s->onValueChanged.Add(std::move(bound));
    return s;
  }

  UniverseManager* um = nullptr;
  Slider* sideway = nullptr;
  Slider* elevation = nullptr;
  Slider* fov = nullptr;
};

TEST_F(CameraCommands, StartUpSetsTheSliderRangesAndBacksTheCameraUp) {
  um->probeOffset = -6000.f;  // the sign is dropped
  Frames(1);
  EXPECT_EQ(rig->followOffset.z, -6000.f);
  EXPECT_EQ(sideway->MinValue(), -3000.f);
  EXPECT_EQ(sideway->MaxValue(), 3000.f);
  EXPECT_EQ(elevation->MinValue(), -3000.f);
  EXPECT_EQ(elevation->MaxValue(), 3000.f);
  EXPECT_EQ(fov->MinValue(), 2.f);
  EXPECT_EQ(fov->MaxValue(), 80.f);
  // The field-of-view slider started at 0: its new minimum clamped it and the binding passed it on.
  EXPECT_EQ(fov->Value(), 2.f);
  EXPECT_EQ(rig->fieldOfView, 2.f);
}

TEST_F(CameraCommands, IncrementalCommandsMoveTheSlidersWithinTheirRanges) {
  Frames(1);
  enum Which { Sideway, Elevation, Fov };
  struct Case {
    Which which;
    float start;
    float delta;
    float slider;  // value afterwards
  };
  const std::vector<Case> cases = {
      {Elevation, 2800.f, 500.f, 3000.f}, {Elevation, 100.f, -50.f, 50.f}, {Sideway, -2900.f, -500.f, -3000.f},
      {Sideway, 0.f, 250.f, 250.f},       {Fov, 70.f, 20.f, 80.f},         {Fov, 3.f, -5.f, 2.f},
  };
  for (const Case& c : cases) {
    Slider* s = c.which == Sideway ? sideway : c.which == Elevation ? elevation : fov;
    s->SetValueWithoutNotify(c.start);
    rig->followOffset = Vec3(11.f, 22.f, -33.f);
    rig->fieldOfView = 44.f;
    Vec3 offset = rig->followOffset;
    float lens = rig->fieldOfView;
    switch (c.which) {
      case Sideway:
        um->SetCameraSidewayIncremental(c.delta);
        offset.x = c.slider;
        break;
      case Elevation:
        um->SetCameraElevationIncremental(c.delta);
        offset.y = c.slider;
        break;
      case Fov:
        um->SetCameraFOVIncremental(c.delta);
        lens = c.slider;
        break;
    }
    EXPECT_EQ(s->Value(), c.slider) << "start " << c.start << " delta " << c.delta;
    EXPECT_EQ(rig->followOffset, offset) << "start " << c.start << " delta " << c.delta;
    EXPECT_EQ(rig->fieldOfView, lens) << "start " << c.start << " delta " << c.delta;
  }
}

// The camera follows an incremental command only through the slider's notification: none when
// the slider is already at its end, none without a binding.
TEST_F(CameraCommands, WithoutAChangeOrABindingTheCameraStaysPut) {
  Frames(1);
  elevation->SetValueWithoutNotify(3000.f);
  rig->followOffset = Vec3(0.f, 5.f, -6000.f);
  um->SetCameraElevationIncremental(500.f);
  EXPECT_EQ(rig->followOffset.y, 5.f);

  auto* loose = scene->CreateObject("Loose")->AddComponent<Slider>();
  loose->SetMinValue(-3000.f);
  loose->SetMaxValue(3000.f);
  um->sldSetVCSideway = loose;
  um->SetCameraSidewayIncremental(100.f);
  EXPECT_EQ(loose->Value(), 100.f);
  EXPECT_EQ(rig->followOffset.x, 0.f);
}

TEST_F(CameraCommands, DirectCommands) {
  Frames(1);
  rig->followOffset = Vec3(1.f, 2.f, -3.f);
  rig->fieldOfView = 50.f;
  um->SetCameraFOV(-30.f);
  um->SetCameraFOV(0.f);
  EXPECT_EQ(rig->fieldOfView, 50.f);
  um->SetCameraFOV(35.f);
  EXPECT_EQ(rig->fieldOfView, 35.f);

  um->SetCameraPosition(100.f, UniverseManager::CamPosType::Elevation);
  um->SetCameraPosition(100.f, UniverseManager::CamPosType::Sideway);
  EXPECT_EQ(rig->followOffset, Vec3(1.f, 2.f, -3.f));
  um->SetCameraPosition(100.f, UniverseManager::CamPosType::Backup);
  EXPECT_EQ(rig->followOffset, Vec3(1.f, 2.f, -100.f));
  um->SetCameraSideway(-7.f);
  um->SetCameraElevation(8.f);
  EXPECT_EQ(rig->followOffset, Vec3(-7.f, 8.f, -100.f));
}

TEST_F(CameraCommands, WithoutProbeOrSlidersEveryCommandIsSkipped) {
  um->vCamManager.Reset();
  um->sldSetVCSideway.Reset();
  um->sldSetVCElevation.Reset();
  um->sldSetVCFOV.Reset();
  Frames(1);
  um->SetCameraBackup(10.f);
  um->SetCameraFOV(10.f);
  um->SetCameraElevationIncremental(10.f);
  um->SetCameraSidewayIncremental(10.f);
  um->SetCameraFOVIncremental(10.f);
  EXPECT_EQ(rig->followOffset, Vec3(1.f, 2.f, -3.f));
  EXPECT_EQ(rig->fieldOfView, 60.f);
  EXPECT_EQ(fov->MaxValue(), 1.f);  // ranges untouched too
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Frame Body and Reset Camera move the sliders, and the camera follows their notifications.
TEST_F(CameraCommands, FrameBodySpansAThirdOfTheViewAndResetGoesBackToTheStart) {
  fov->SetMaxValue(80.f);
  fov->SetMinValue(2.f);
  fov->SetValue(30.f);  // the lens the scene starts with
  Frames(1);            // backs the camera 6000 units up: the offset is (1, 2, -6000)
  CelestialObject* body = scene->CreateObject("Body")->AddComponent<CelestialObject>();
  um->CyclingCOList().emplace_back(body);
  um->SetCurrentCO(0);
  const struct {
    float diameter;
    float fov;  // degrees
  } cases[] = {
      {1000.f, 28.0725f},  // 2 atan(3 * 500 / 6000)
      {2000.f, 53.1301f},  // 2 atan(1)
      {10.f, 2.f},         // a speck: the narrowest lens the slider allows
      {8000.f, 80.f},      // larger than the widest lens can frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diameter);
    body->diameter = c.diameter;
    um->FrameCurrentCO();
    EXPECT_NEAR(fov->Value(), c.fov, 0.01f);
    EXPECT_NEAR(rig->fieldOfView, c.fov, 0.01f) << "the camera follows the slider";
  }

  sideway->SetValue(1200.f);
  elevation->SetValue(-700.f);
  um->ResetCameraProbe();
  EXPECT_EQ(sideway->Value(), 0.f);
  EXPECT_EQ(elevation->Value(), 0.f);
  EXPECT_EQ(fov->Value(), 30.f);
  EXPECT_EQ(rig->followOffset, Vec3(0.f, 0.f, -6000.f));
  EXPECT_EQ(rig->fieldOfView, 30.f);

  // Without a body in focus Frame Body leaves the lens alone.
  um->CyclingCOList().clear();
  um->SetCurrentCO(0);
  fov->SetValue(45.f);
  um->FrameCurrentCO();
  EXPECT_EQ(fov->Value(), 45.f);
}

}  // namespace
}  // namespace sky
