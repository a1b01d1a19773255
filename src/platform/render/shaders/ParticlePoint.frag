#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

flat in vec4 vColor;
flat in float vPixels;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
#ifdef SOFT_DOT
  // The "Particle" picture, white with a radial falloff (1 - d)^2, worked out here instead of
  // filtered from its mipmaps, which costs a software renderer most of a sprite. A sprite up to two
  // pixels across shows the picture's mean, as its last mipmap levels do; a larger one turns to the
  // falloff itself, its peak blurred as by the mipmaps, with the same light all the way.
  const float mean = 0.142;  // what its last mipmap level holds
  float s = max(vPixels, 1.0);
  vec2 p = (gl_PointCoord - 0.5) * s;  // pixels from the centre
  float r = 0.5 * s;
  float edge = clamp(1.0 - sqrt(dot(p, p) + 0.16) / r, 0.0, 1.0);
  // The light the blurred peak lacks, given back to sprites of a few pixels, where the mipmaps
  // blur it out to the edge instead: the falloff's whole over what is left.
  float whole = r * r / 12.0;
  float light = whole / max(whole - (0.08 - 0.0427 / r + 0.0064 / (r * r)), 1e-3);
  light = mix(light, 1.0, smoothstep(6.0, 12.0, s));
  float alpha = mix(mean, edge * edge * light, smoothstep(2.0, 6.0, s));
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
#else
  // The sprite's coordinates run down from its top; the quad's texture runs up.
  fragColor = texture(uTexture, vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y)) * vColor;
#endif
}
#ifdef __cplusplus
)GLSL"
#endif
