#pragma once
#include <functional>
#include <string>

#include "platform/capture/RecordingShareSheet.h"

namespace sky {

// The share sheet of a run that plays the phone's branches on this machine: it records each
// request and prints it as one "share: " line, a JSON object with title, subject, file and text.
class PrintingShareSheet : public RecordingShareSheet {
 public:
  void Share(const ShareRequest& request) override;
  // One line, no line feed of its own inside (the text's line feeds are escaped).
  static std::string Line(const ShareRequest& request);
};

}  // namespace sky
