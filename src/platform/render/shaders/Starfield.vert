#ifdef __cplusplus
R"GLSL(
#endif
// Stars at infinity: directions only, drawn behind everything.
layout(location = 0) in vec4 aStar;  // xyz: direction, w: brightness
layout(location = 1) in vec4 aTint;  // rgb: colour, a: size in pixels

uniform mat4 uViewProjection;  // rotation and projection only
uniform float uPixelScale;

out vec3 vColor;

void main() {
  vec4 p = uViewProjection * vec4(aStar.xyz, 0.0);
  p.z = p.w * 0.99999;  // just inside the far plane
  gl_Position = p;
  gl_PointSize = max(1.0, aTint.a * uPixelScale);
  vColor = aTint.rgb * aStar.w;
}
#ifdef __cplusplus
)GLSL"
#endif
