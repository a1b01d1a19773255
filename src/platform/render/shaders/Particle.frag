#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

in vec2 vUv;
in vec4 vColor;
in float vDepth;

uniform sampler2D uTexture;
uniform float uDepthScale;

out vec4 fragColor;

void main() {
  fragColor = texture(uTexture, vUv) * vColor;
  gl_FragDepth = log2(max(vDepth, 1e-6) + 1.0) * uDepthScale;
}
#ifdef __cplusplus
)GLSL"
#endif
