#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace sky {

// The JSON parser's own account of a failure ("parse error at line 3, column 14: ..."), without
// its numeric prefix, valid UTF-8 and short enough for one developer-log line.
std::string JsonErrorReason(const nlohmann::json::exception& e);

}  // namespace sky
