#pragma once
#include <vector>

#include "platform/capture/ShareSheet.h"

namespace sky {

// A share sheet that only remembers what it was asked to share (tests, headless runs).
class RecordingShareSheet : public ShareSheet {
 public:
  void Share(const ShareRequest& request) override { requests.push_back(request); }
  std::vector<ShareRequest> requests;
};

}  // namespace sky
