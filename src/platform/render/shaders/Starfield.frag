#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

in vec3 vColor;

out vec4 fragColor;

void main() {
  vec2 c = gl_PointCoord * 2.0 - 1.0;
  float r2 = dot(c, c);
  if (r2 > 1.0) discard;
  fragColor = vec4(vColor * (1.0 - 0.6 * r2), 1.0);
}
#ifdef __cplusplus
)GLSL"
#endif
