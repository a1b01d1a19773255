#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  // The sprite's coordinates run down from its top; the quad's texture runs up.
  fragColor = texture(uTexture, vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y)) * vColor;
}
#ifdef __cplusplus
)GLSL"
#endif
