#pragma once
#include <cstddef>
#include <string_view>

namespace sky {

// How deep a JSON text nests, counted before it is parsed: a deep file is refused without
// building the tree (whose destruction recurses as deep as the nesting).
class JsonDepth {
 public:
  // The deepest nesting of arrays and objects; brackets inside strings do not count.
  static std::size_t Deepest(std::string_view text);

 private:
  JsonDepth() = delete;
};

}  // namespace sky
