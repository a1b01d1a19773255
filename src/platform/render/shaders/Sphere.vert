#ifdef __cplusplus
R"GLSL(
#endif
// Instanced unit-diameter spheres. Positions are relative to the camera, so large worlds keep
// their precision; depth is written logarithmically by the fragment stage.
// IMPOSTOR: the mesh is a square (corners at x, y = -1 or 1) held up in front of the sphere,
// facing the camera, and the fragment stage finds the sphere's surface along each pixel's ray:
// two triangles instead of a few dozen for a disc of a few pixels. With SPRITE as well, each
// sphere is one point of a plain draw: software renderers pay a whole pass per instance.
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
#ifdef SPRITE
uniform float uPixelsPerUnit;  // pixels one scene unit spans at distance 1
#endif

// Per-instance values are flat: nothing to interpolate across the triangle. The depth is
// read back from gl_FragCoord.w, so it needs no varying either.
out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;  // rgb: emission already times its strength; a: specular
flat out vec2 vSurface;   // shininess, unlit
#ifdef IMPOSTOR
flat out vec3 vCenter;   // relative to the camera
flat out float vRadius;
flat out mat3 vAxes;     // the sphere's own axes, of unit length
#endif

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
#ifdef IMPOSTOR
  // Only for spheres scaled alike on every axis.
  vRadius = 0.5 * length(iModel0.xyz);
  vCenter = iModel3.xyz;
  vAxes = mat3(normalize(iModel0.xyz), normalize(iModel1.xyz), normalize(iModel2.xyz));
  float dist = max(length(vCenter), 1e-30);
  vec3 toward = vCenter / dist;
#ifdef SPRITE
  vec4 world = vec4(vCenter - toward * vRadius, 1.0);  // the near point, for the depth
#else
  // Held at the sphere's near point, a square as wide as the sphere covers its whole outline
  // seen from anywhere outside it.
  vec3 side = normalize(cross(abs(toward.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), toward));
  vec3 up = cross(toward, side);
  vec4 world = vec4(vCenter + (side * aPosition.x + up * aPosition.y - toward) * vRadius, 1.0);
#endif
#else
  vec4 world = model * vec4(aPosition, 1.0);
#endif
  // Inverse-transpose of a rotation times a scale: divide by the squared axis lengths.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-30)));
  vPosition = world.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmission = vec4(iEmission.rgb * iEmission.a, iSurface.x);
  vSurface = iSurface.yz;
  vec4 clip = uViewProjection * world;
#ifdef SPRITE
  // The outline stretches away from the middle of the view by dist / ahead; a pixel to spare
  // on each side.
  float ahead = max(clip.w * dist / max(dist - vRadius, 1e-30), 1e-6);  // the centre's, along the view
  gl_PointSize = 2.0 * vRadius * uPixelsPerUnit * dist / (ahead * ahead) + 2.0;
#endif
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
