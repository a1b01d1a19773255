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

out vec2 vUv;
out vec4 vColor;
out float vDepth;

void main() {
  float t = clamp((uNow - iPoint.w) / uLifetime, 0.0, 1.0);
  float size = uStartSize * mix(1.0, uEndSizeFactor, t);
  vec3 p = (iPoint.xyz - uCameraPos) + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;
  gl_Position = uViewProjection * vec4(p, 1.0);
  vDepth = gl_Position.w;
  vUv = aCorner + 0.5;
  vColor = mix(uStartColor, uEndColor, t);
}
#ifdef __cplusplus
)GLSL"
#endif
