#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace sky {

namespace {
float TanHalfFov(float fov) { return std::tan(std::clamp(fov, 0.01f, 179.f) * 0.5f * Deg2Rad); }
}  // namespace

void Camera::Awake() { ComponentList<Camera>::Add(this, slot); }
void Camera::OnDestroy() { ComponentList<Camera>::Remove(this, slot); }
Camera::~Camera() { ComponentList<Camera>::Remove(this, slot); }

Camera* Camera::Main() {
  Scene* scene = Scene::Current();
  for (Camera* c : All()) {
    if (!c->IsActiveAndEnabled() || c->GetObject()->tag != "MainCamera") continue;
    if (scene && c->GetScene() != scene) continue;
    return c;
  }
  return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Mat4 Camera::WorldToCameraMatrix() const {
  if (!GetObject()) return Mat4(1.f);
  // Placement without scale: a scaled camera object must not distort the view.
  return glm::inverse(TRS(GetObject()->Position(), GetObject()->Rotation(), Vec3(1.f)));
}

Mat4 Camera::Projection() const {
  float nearPlane = std::max(1e-4f, nearClipPlane);
  float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
  Mat4 projection = glm::perspective(std::clamp(fieldOfView, 0.01f, 179.f) * Deg2Rad, Aspect(), nearPlane, farPlane);
  // Shifted in clip space: x + shift * w moves every point by the shift once divided by w.
  return glm::translate(Mat4(1.f), Vec3(lensShift, 0.f)) * projection;
}

Mat4 Camera::ViewProjectionGL() const {
  // The game looks down +Z in a left-handed frame; OpenGL's eye looks down -Z.
  Mat4 flipZ = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
  return Projection() * flipZ * WorldToCameraMatrix();
}

Camera::Frustum Camera::ViewFrustum() const {
  Frustum f;
  f.worldToCamera = WorldToCameraMatrix();
  f.nearClip = nearClipPlane;
  f.farClip = farClipPlane;
  float ty = TanHalfFov(fieldOfView);
  float tx = ty * Aspect();
  // Side planes through the eye; normals point out of the view volume. A shifted lens sees
  // further to one side than to the other.
  const Vec2 s = lensShift;
  f.sides[0] = glm::normalize(Vec3(1.f, 0.f, -tx * (1.f - s.x)));
  f.sides[1] = glm::normalize(Vec3(-1.f, 0.f, -tx * (1.f + s.x)));
  f.sides[2] = glm::normalize(Vec3(0.f, 1.f, -ty * (1.f - s.y)));
  f.sides[3] = glm::normalize(Vec3(0.f, -1.f, -ty * (1.f + s.y)));
  return f;
}

bool Camera::Frustum::SeesSphere(Vec3 center, float radius) const {
  Vec3 p = Vec3(worldToCamera * Vec4(center, 1.f));
  if (p.z + radius < nearClip || p.z - radius > farClip) return false;
  for (const Vec3& n : sides)
    if (glm::dot(n, p) > radius) return false;
  return true;
}

bool Camera::SeesSphere(Vec3 center, float radius) const { return ViewFrustum().SeesSphere(center, radius); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = Vec3(WorldToCameraMatrix() * Vec4(world, 1.f));
  float ty = TanHalfFov(fieldOfView);
  float tx = ty * Aspect();
  float z = std::abs(p.z) > 1e-12f ? p.z : 1e-12f;
  float nx = p.x / (z * tx) + lensShift.x, ny = p.y / (z * ty) + lensShift.y;
  return {(nx + 1.f) * 0.5f * static_cast<float>(Screen::Width()),
          (ny + 1.f) * 0.5f * static_cast<float>(Screen::Height()), p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float ty = TanHalfFov(fieldOfView);
  float tx = ty * Aspect();
  float nx = screen.x / static_cast<float>(Screen::Width()) * 2.f - 1.f - lensShift.x;
  float ny = screen.y / static_cast<float>(Screen::Height()) * 2.f - 1.f - lensShift.y;
  Vec3 local(nx * tx * screen.z, ny * ty * screen.z, screen.z);
  if (!GetObject()) return local;
  return GetObject()->Position() + GetObject()->Rotation() * local;
}

}  // namespace sky
