#include <vector>

#include "core/VirtualCameraManager.h"
#include "platform/Object.h"
#include "platform/render/VirtualCamera.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class CameraProbe : public test::SceneFixture {
 protected:
  void SetUp() override {
    rig = scene->CreateObject("Rig")->AddComponent<VirtualCamera>();
    rig->followOffset = Vec3(1.f, 2.f, -3.f);
    rig->fieldOfView = 60.f;
    manager = scene->CreateObject("Probe")->AddComponent<VirtualCameraManager>();
    manager->virtualCamera = rig;
  }

  VirtualCamera* rig = nullptr;
  VirtualCameraManager* manager = nullptr;
};

TEST_F(CameraProbe, EachOffsetSetterChangesOnlyItsOwnAxis) {
  Frames(1);
  struct Case {
    void (VirtualCameraManager::*set)(float);
    float value;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {&VirtualCameraManager::SetSideway, 40.f, {40.f, 2.f, -3.f}},
      {&VirtualCameraManager::SetElevation, -25.f, {1.f, -25.f, -3.f}},
      {&VirtualCameraManager::SetBackup, 6000.f, {1.f, 2.f, -6000.f}},
      {&VirtualCameraManager::SetBackup, -50.f, {1.f, 2.f, 50.f}},
  };
  for (const Case& c : cases) {
    rig->followOffset = Vec3(1.f, 2.f, -3.f);
    (manager->*c.set)(c.value);
    EXPECT_EQ(rig->followOffset, c.expected) << "value " << c.value;
    EXPECT_EQ(rig->fieldOfView, 60.f);
  }
}

TEST_F(CameraProbe, BeforeItsFirstFrameOnlyTheLensCanBeSet) {
  manager->SetBackup(500.f);
  manager->SetElevation(10.f);
  manager->SetSideway(10.f);
  EXPECT_EQ(rig->followOffset, Vec3(1.f, 2.f, -3.f));
  manager->SetFOV(-30.f);  // the sign is dropped
  EXPECT_EQ(rig->fieldOfView, 30.f);
  Frames(1);
  EXPECT_EQ(manager->cntp.Get(), rig);
  manager->SetBackup(500.f);
  EXPECT_EQ(rig->followOffset.z, -500.f);
}

TEST_F(CameraProbe, WithoutARigEverySetterIsSkipped) {
  manager->virtualCamera.Reset();
  Frames(1);
  manager->SetBackup(1.f);
  manager->SetFOV(10.f);
  EXPECT_FALSE(manager->cntp);
  EXPECT_EQ(rig->followOffset, Vec3(1.f, 2.f, -3.f));
  EXPECT_EQ(rig->fieldOfView, 60.f);
}

}  // namespace
}  // namespace sky
