#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"

namespace sky {

// A view of the scene along its object's Forward(), with Up() up, over the whole screen.
class Camera : public Component {
  SKY_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;     // degrees, vertical
  float nearClipPlane = 0.3f;   // scene units
  float farClipPlane = 1000.f;  // scene units
  Vec4 backgroundColor{0.f, 0.f, 0.f, 1.f};
  float depth = 0.f;  // cameras draw in rising depth order
  // Where the view's centre lands, in normalised screen units from the screen's centre (-1 to 1
  // across): a view whose free part lies off the screen's middle centres the scene there.
  Vec2 lensShift{0.f, 0.f};

  // The enabled camera on an active object tagged "MainCamera" in the current scene, or nullptr.
  static Camera* Main();

  float Aspect() const;  // the screen's width / height
  // World to camera space, still left-handed (z forward).
  Mat4 WorldToCameraMatrix() const;
  // OpenGL clip space from camera space turned to OpenGL's eye, the lens shift in.
  Mat4 Projection() const;
  // OpenGL clip space from world space (right-handed clip, Z flipped here and only here).
  Mat4 ViewProjectionGL() const;
  // Is any part of the sphere inside the view volume?
  bool SeesSphere(Vec3 center, float radius) const;
  // The view volume worked out once, for testing many spheres against one camera in a frame.
  struct Frustum {
    Mat4 worldToCamera{1.f};
    float nearClip = 0.f, farClip = 0.f;
    Vec3 sides[4];  // outward normals of the side planes through the eye, unit length
    bool SeesSphere(Vec3 center, float radius) const;
  };
  Frustum ViewFrustum() const;
  // Pixels from the bottom-left corner; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // A world point at `screen` pixels and screen.z units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  void Fields(FieldVisitor& v) override {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("lensShift", lensShift);
  }
  void Awake() override;
  void OnDestroy() override;
  ~Camera() override;

  static const std::vector<Camera*>& All() { return ComponentList<Camera>::All(); }
  ComponentList<Camera>::Slot& SlotOf() { return slot; }

 private:
  ComponentList<Camera>::Slot slot;
};

}  // namespace sky
