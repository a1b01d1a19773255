#ifdef __cplusplus
R"GLSL(
#endif
// Camera-facing quads, one instance per particle, aged here: a particle is where and when it was
// left, and its size and colour follow from its age on the batch's clock.
layout(location = 0) in vec2 aCorner;  // -0.5 .. 0.5
layout(location = 1) in vec4 iPoint;   // xyz: world position, w: birth on the batch's clock

uniform mat4 uViewProjection;  // for positions relative to the camera
uniform vec3 uCameraPos;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float uNow;
uniform float uLifetime;
uniform float uStartSize;
uniform float uEndSizeFactor;
uniform vec4 uStartColor;
uniform vec4 uEndColor;
uniform float uNear;        // the near plane's distance
uniform float uDepthScale;  // 1 / log2(far + 1)

out vec2 vUv;
out vec4 vColor;

void main() {
  float t = clamp((uNow - iPoint.w) / uLifetime, 0.0, 1.0);
  float size = uStartSize * mix(1.0, uEndSizeFactor, t);
  vec3 p = (iPoint.xyz - uCameraPos) + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;
  vec4 clip = uViewProjection * vec4(p, 1.0);
  // The quad faces the camera, so its four corners lie at one distance and the logarithmic depth
  // is the same all over it: worked out here, it leaves the fragment stage free to test depth
  // before shading. A quad nearer than the near plane is still clipped whole, and one beyond the
  // far plane has a depth above 1.
  float depth = log2(max(clip.w, 1e-6) + 1.0) * uDepthScale;
  clip.z = clip.w >= uNear ? (2.0 * depth - 1.0) * clip.w : -2.0 * abs(clip.w) - 1.0;
  gl_Position = clip;
  vUv = aCorner + 0.5;
  vColor = mix(uStartColor, uEndColor, t);
}
#ifdef __cplusplus
)GLSL"
#endif
