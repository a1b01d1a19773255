#ifdef __cplusplus
R"GLSL(
#endif
precision mediump float;

// One program for each kind of geometry (UI_MODE: 0 flat colour, 1 picture, 2 glyphs): a
// branch on the kind would still pay for both lookups on software renderers, which run every
// side of a branch.
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uPicture;  // the draw's picture (mode 1)
uniform sampler2D uGlyphs;   // glyph coverage in the red channel (mode 2)

out vec4 fragColor;

void main() {
  vec4 c = vColor;
#if UI_MODE == 1
  c *= texture(uPicture, vUv);
#elif UI_MODE == 2
  c.a *= texture(uGlyphs, vUv).r;
#endif
  fragColor = c;
}
#ifdef __cplusplus
)GLSL"
#endif
