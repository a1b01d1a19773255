#pragma once
#include "platform/capture/ShareRequest.h"

namespace sky {

// The platform's native share sheet. The desktop has none: Current() is nullptr there.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const ShareRequest& request) = 0;

  static ShareSheet* Current();
  static void SetCurrent(ShareSheet* sheet);  // the platform layer or a test
};

}  // namespace sky
