#include "core/VirtualCameraManager.h"

#include <cmath>

#include "platform/render/VirtualCamera.h"

namespace sky {

// Our rig keeps its follow offset on the rig component itself.
void VirtualCameraManager::Start() { cntp = virtualCamera; }

void VirtualCameraManager::SetBackup(float val) {
  if (VirtualCamera* stage = cntp.Get()) stage->followOffset.z = -val;
}

void VirtualCameraManager::SetElevation(float val) {
  if (VirtualCamera* stage = cntp.Get()) stage->followOffset.y = val;
}

void VirtualCameraManager::SetSideway(float val) {
  if (VirtualCamera* stage = cntp.Get()) stage->followOffset.x = val;
}

void VirtualCameraManager::SetFOV(float fov) {
  if (VirtualCamera* rig = virtualCamera.Get()) rig->fieldOfView = std::abs(fov);
}

}  // namespace sky
