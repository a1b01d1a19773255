#include "core/LookAtController.h"

#include "platform/Object.h"

namespace sky {

void LookAtController::ChangeOrientation() {
  if (Object* target = lookAtTarget.Get()) GetObject()->LookAt(target->Position(), VecUp);
}

}  // namespace sky
