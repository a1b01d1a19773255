#pragma once
// The game's geometry: left-handed, Y up, X right, Z forward, angles in degrees.
// GLM's formulas carry over unchanged; only the renderer flips Z for OpenGL.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;

inline const Vec3 VecForward{0.f, 0.f, 1.f};
inline const Vec3 VecUp{0.f, 1.f, 0.f};
inline const Vec3 VecRight{1.f, 0.f, 0.f};

enum class Space { Self, World };

// Identity rotation (GLM's quat constructor takes w first).
inline Quat QuatIdentity() { return Quat(1.f, 0.f, 0.f, 0.f); }

// Rotation of `degrees` about `axis`; positive turns clockwise seen from the axis' positive end.
Quat AngleAxis(float degrees, Vec3 axis);

// Euler angles (x, y, z) in degrees: z about Z, then x about X, then y about Y, about fixed axes.
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

// The inverse of Euler: each angle in [0, 360).
Vec3 EulerAngles(Quat q);

// Rotation whose forward (Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = VecUp);

// Uniform quaternion from three uniform numbers in [0, 1] (Shoemake).
Quat QuatFromUniform(float u1, float u2, float u3);

// Translation, rotation, scale in one matrix (column vectors, like GLM).
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

float Angle(Quat a, Quat b);  // degrees between two rotations
bool Approximately(float a, float b, float epsilon = 1e-5f);

}  // namespace sky
