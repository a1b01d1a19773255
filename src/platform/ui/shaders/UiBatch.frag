#ifdef __cplusplus
R"GLSL(
#endif
precision mediump float;

in vec2 vUv;
in vec4 vColor;
flat in int vMode;

uniform sampler2D uPicture;  // the draw's picture (mode 1)
uniform sampler2D uGlyphs;   // glyph coverage in the red channel (mode 2)

out vec4 fragColor;

void main() {
  vec4 c = vColor;
  if (vMode == 1) {
    c *= texture(uPicture, vUv);
  } else if (vMode == 2) {
    c.a *= texture(uGlyphs, vUv).r;
  }
  fragColor = c;
}
#ifdef __cplusplus
)GLSL"
#endif
