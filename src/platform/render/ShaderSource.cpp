#include "platform/render/ShaderSource.h"

namespace sky {

namespace {
const char* const kSphereVert =
#include "platform/render/shaders/Sphere.vert"
    ;
const char* const kSphereFrag =
#include "platform/render/shaders/Sphere.frag"
    ;
const char* const kStarfieldVert =
#include "platform/render/shaders/Starfield.vert"
    ;
const char* const kStarfieldFrag =
#include "platform/render/shaders/Starfield.frag"
    ;
const char* const kParticleVert =
#include "platform/render/shaders/Particle.vert"
    ;
const char* const kParticleFrag =
#include "platform/render/shaders/Particle.frag"
    ;
const char* const kParticlePointVert =
#include "platform/render/shaders/ParticlePoint.vert"
    ;
const char* const kParticlePointFrag =
#include "platform/render/shaders/ParticlePoint.frag"
    ;
const char* const kLineBatchVert =
#include "platform/render/shaders/LineBatch.vert"
    ;
const char* const kLineBatchFrag =
#include "platform/render/shaders/LineBatch.frag"
    ;
}  // namespace

std::string_view ShaderSource::Unwrap(std::string_view s) {
  // The files open with "#ifdef __cplusplus / R"GLSL( / #endif" and close with the mirror
  // lines. Seen as a C++ string only the "#endif" line is left at the top; read as a file, all
  // three are.
  std::size_t end = s.find("#endif");
  if (end != std::string_view::npos) {
    std::string_view head = s.substr(0, end);
    std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || head.substr(first).starts_with("#ifdef __cplusplus")) {
      std::size_t nl = s.find('\n', end);
      s.remove_prefix(nl == std::string_view::npos ? s.size() : nl + 1);
    }
  }
  if (std::size_t tail = s.rfind("#ifdef __cplusplus"); tail != std::string_view::npos) s = s.substr(0, tail);
  return s;
}

const std::vector<ShaderSource::File>& ShaderSource::Files() {
  static const std::vector<File> files = {
      {"Sphere.vert", Unwrap(kSphereVert)},
      {"Sphere.frag", Unwrap(kSphereFrag)},
      {"Starfield.vert", Unwrap(kStarfieldVert)},
      {"Starfield.frag", Unwrap(kStarfieldFrag)},
      {"Particle.vert", Unwrap(kParticleVert)},
      {"Particle.frag", Unwrap(kParticleFrag)},
      {"ParticlePoint.vert", Unwrap(kParticlePointVert)},
      {"ParticlePoint.frag", Unwrap(kParticlePointFrag)},
      {"LineBatch.vert", Unwrap(kLineBatchVert)},
      {"LineBatch.frag", Unwrap(kLineBatchFrag)},
  };
  return files;
}

std::string ShaderSource::Get(std::string_view name, bool es) {
  for (const File& f : Files())
    if (f.name == name) return std::string(es ? "#version 300 es\n" : "#version 330 core\n") + std::string(f.body);
  return {};
}

}  // namespace sky
