/*
 * Checks the camera manager's setters against a rig fixture. Three of them each rewrite one
 * component of the rig's follow offset, backup being stored negated, and SetFOV stores an absolute
 * value. The offset setters take effect only once a frame has run and cntp points at the rig,
 * while SetFOV works before that.
 */
#include <vector>

#include "core/VirtualCameraManager.h"
#include "support/CameraRigFixture.h"

namespace sky {
namespace {

class CameraProbe : public test::CameraRigFixture {};

TEST_F(CameraProbe, EachOffsetSetterChangesOnlyItsOwnAxis) {
  Frames(1);
  enum Setter { Sideway, Elevation, Backup };
  struct Case {
    Setter set;
    float value;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {Sideway, 40.f, {40.f, 2.f, -3.f}},
      {Elevation, -25.f, {1.f, -25.f, -3.f}},
      {Backup, 6000.f, {1.f, 2.f, -6000.f}},
      {Backup, -50.f, {1.f, 2.f, 50.f}},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so a setter that touched another axis cannot hide behind an earlier
    // value.
    rig->followOffset = Vec3(1.f, 2.f, -3.f);
    switch (c.set) {
      case Sideway: manager->SetSideway(c.value); break;
      case Elevation: manager->SetElevation(c.value); break;
      case Backup: manager->SetBackup(c.value); break;
    }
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
  // Emptied before the first frame, so that cntp is still empty after it.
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
