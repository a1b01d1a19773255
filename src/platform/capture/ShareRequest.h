#pragma once
#include <string>

namespace sky {

// One request to the native share sheet.
struct ShareRequest {
  std::string chooserTitle;
  std::string subject;
  std::string text;
  std::string filePath;  // one attached file; its type is left to the share sheet
};

}  // namespace sky
