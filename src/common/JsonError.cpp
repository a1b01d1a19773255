#include "common/JsonError.h"

#include "platform/Utf8.h"

namespace sky {

std::string JsonErrorReason(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
    what.erase(0, close + 2);
  Utf8::CutToBytes(what, 240);
  Utf8::MakeValid(what);
  return what;
}

}  // namespace sky
