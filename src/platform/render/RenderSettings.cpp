#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace sky {

namespace {
struct State {
  Vec3 ambient{0.06f, 0.06f, 0.08f};
  bool starfield = true;
  int starCount = 6000;
  std::uint32_t starSeed = 7;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

Vec3 RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(Vec3 rgb) { S().ambient = glm::max(rgb, Vec3(0.f)); }
bool RenderSettings::Starfield() { return S().starfield; }
void RenderSettings::SetStarfield(bool on) { S().starfield = on; }
int RenderSettings::StarCount() { return S().starCount; }
void RenderSettings::SetStarCount(int count) { S().starCount = std::clamp(count, 0, 200000); }
std::uint32_t RenderSettings::StarSeed() { return S().starSeed; }
void RenderSettings::SetStarSeed(std::uint32_t seed) { S().starSeed = seed; }
void RenderSettings::Reset() { S() = State{}; }

}  // namespace sky
