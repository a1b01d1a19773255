#ifdef __cplusplus
R"GLSL(
#endif
// Instanced unit-diameter spheres. Positions are relative to the camera, so large worlds keep
// their precision; depth is written logarithmically by the fragment stage.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iSurface;  // specular, shininess, unlit, unused

uniform mat4 uViewProjection;
#ifdef VERTEX_DEPTH
uniform float uNear;        // the near plane's distance
uniform float uDepthScale;  // 1 / log2(far + 1)
#endif

// Per-instance values are flat: nothing to interpolate across the triangle. The depth is
// read back from gl_FragCoord.w, so it needs no varying either.
out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;  // rgb: emission already times its strength; a: specular
flat out vec2 vSurface;   // shininess, unlit

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of a rotation times a scale: divide by the squared axis lengths.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-30)));
  vPosition = world.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmission = vec4(iEmission.rgb * iEmission.a, iSurface.x);
  vSurface = iSurface.yz;
  vec4 clip = uViewProjection * world;
#ifdef VERTEX_DEPTH
  // A sphere a few pixels across: its logarithmic depth barely bends over a triangle, so the
  // vertices carry it (as the billboards do) and nothing is nearer than the near plane.
  float depth = log2(max(clip.w, 1e-6) + 1.0) * uDepthScale;
  clip.z = clip.w >= uNear ? (2.0 * depth - 1.0) * clip.w : -2.0 * abs(clip.w) - 1.0;
#endif
  gl_Position = clip;
}
#ifdef __cplusplus
)GLSL"
#endif
