#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The renderer's GLSL, written once and given a #version line for desktop (330 core) or
// OpenGL ES (300 es).
class ShaderSource {
 public:
  struct File {
    std::string_view name;  // "Sphere.vert" ...
    std::string_view body;  // without a #version line
  };
  static const std::vector<File>& Files();
  // The full source of that file, or empty when there is no such file.
  static std::string Get(std::string_view name, bool es);
  // The body of a file that wraps its GLSL for inclusion as a C++ string.
  static std::string_view Unwrap(std::string_view wrapped);

 private:
  ShaderSource() = delete;
};

}  // namespace sky
