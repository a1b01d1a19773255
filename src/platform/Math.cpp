#include "platform/Math.h"

#include <algorithm>
#include <cmath>

namespace sky {

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len <= 0.f) return QuatIdentity();
  return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, VecUp) * AngleAxis(x, VecRight) * AngleAxis(z, VecForward);
}

namespace {
float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.f);
  if (w < 0.f) w += 360.f;
  if (w >= 360.f) w -= 360.f;
  return w;
}
}  // namespace

Vec3 EulerAngles(Quat q) {
  // M = Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is (sy cx, -sx, cy cx).
  Mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: put the whole turn into y.
    z = 0.f;
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-8f) return QuatIdentity();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking along the up hint: any right vector perpendicular to forward will do.
    r = glm::cross(std::abs(f.y) < 0.9f ? VecUp : VecForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

Quat QuatFromUniform(float u1, float u2, float u3) {
  constexpr float twoPi = 6.2831853f;
  float a = std::sqrt(std::max(0.f, 1.f - u1));
  float b = std::sqrt(std::max(0.f, u1));
  return glm::normalize(
      Quat(b * std::cos(twoPi * u3), a * std::sin(twoPi * u2), a * std::cos(twoPi * u2), b * std::sin(twoPi * u3)));
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
  Mat3 m = glm::mat3_cast(r);
  Mat4 out(1.f);
  out[0] = Vec4(m[0] * s.x, 0.f);
  out[1] = Vec4(m[1] * s.y, 0.f);
  out[2] = Vec4(m[2] * s.z, 0.f);
  out[3] = Vec4(p, 1.f);
  return out;
}

float Angle(Quat a, Quat b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) * Rad2Deg;
}

bool Approximately(float a, float b, float epsilon) { return std::abs(a - b) <= epsilon; }

}  // namespace sky
