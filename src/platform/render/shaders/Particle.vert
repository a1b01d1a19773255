#ifdef __cplusplus
R"GLSL(
#endif
// Camera-facing quads, one instance per particle.
layout(location = 0) in vec2 aCorner;  // -0.5 .. 0.5
layout(location = 1) in vec4 iCenter;  // xyz: position relative to the camera, w: size
layout(location = 2) in vec4 iColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;
out float vDepth;

void main() {
  vec3 p = iCenter.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCenter.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
  vDepth = gl_Position.w;
  vUv = aCorner + 0.5;
  vColor = iColor;
}
#ifdef __cplusplus
)GLSL"
#endif
