#include "platform/capture/PrintingShareSheet.h"

#include "platform/StdoutLines.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace sky {

std::string PrintingShareSheet::Line(const ShareRequest& request) {
  nlohmann::json j;
  j["title"] = request.chooserTitle;
  j["subject"] = request.subject;
  j["file"] = request.filePath;
  j["text"] = request.text;
  // Settings may carry bytes that are not UTF-8; they must not stop the line.
  return "share: " + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintingShareSheet::Share(const ShareRequest& request) {
  RecordingShareSheet::Share(request);
  StdoutLines::Print(Line(request));
}

}  // namespace sky
