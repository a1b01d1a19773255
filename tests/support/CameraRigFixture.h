#pragma once
// A follow rig (offset (1, 2, -3), 60 degree lens) and the probe that steers it.
#include <gtest/gtest.h>

#include "core/VirtualCameraManager.h"
#include "platform/Object.h"
#include "platform/render/VirtualCamera.h"
#include "support/SceneFixture.h"

namespace sky::test {

class CameraRigFixture : public SceneFixture {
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

}  // namespace sky::test
