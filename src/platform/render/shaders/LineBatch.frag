#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

in vec4 vColor;
in float vDepth;

uniform float uDepthScale;

out vec4 fragColor;

void main() {
  fragColor = vColor;
  gl_FragDepth = log2(max(vDepth, 1e-6) + 1.0) * uDepthScale;
}
#ifdef __cplusplus
)GLSL"
#endif
