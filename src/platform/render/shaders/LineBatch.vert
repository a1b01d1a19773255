#ifdef __cplusplus
R"GLSL(
#endif
// Closed ellipses as line strips, one instance per loop: the unit circle placed by the loop's
// matrix (camera-relative world space).
layout(location = 0) in vec2 aCircle;  // (cos, sin) round the loop
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iSpan;  // x: largest half-axis (scene units), y: pixels below which it fades

uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;  // pixels one scene unit spans at distance 1

out vec4 vColor;
out float vDepth;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 p = model * vec4(aCircle.x, 0.0, aCircle.y, 1.0);
  gl_Position = uViewProjection * p;
  vDepth = gl_Position.w;
  // How large the loop looks from this point of it: small or far loops fade, far sides first.
  float pixels = iSpan.x * uPixelsPerUnit / max(length(p.xyz), 1e-3);
  vColor = vec4(iColor.rgb, iColor.a * clamp(pixels / max(iSpan.y, 1e-3), 0.0, 1.0));
}
#ifdef __cplusplus
)GLSL"
#endif
