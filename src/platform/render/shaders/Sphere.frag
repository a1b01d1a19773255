#ifdef __cplusplus
R"GLSL(
#endif
precision highp float;

in vec3 vPosition;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;  // rgb: emission times its strength; a: specular
flat in vec2 vSurface;   // shininess, unlit
#ifdef IMPOSTOR
flat in vec3 vCenter;
flat in float vRadius;
flat in mat3 vAxes;
#endif

uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightVector[4];  // w = 0: direction the light travels; w = 1: position
uniform vec4 uLightColor[4];   // rgb: colour x intensity; a: range of a point light
uniform float uDepthScale;     // 1 / log2(far + 1)
#ifdef SPRITE
// The view's axes (right, up, forward) and middle, to find the ray through a pixel.
uniform vec3 uViewRight;
uniform vec3 uViewUp;
uniform vec3 uViewForward;
uniform vec2 uViewMiddle;      // where the view's axis meets the screen, in pixels
uniform float uPixelsPerUnit;  // pixels one scene unit spans at distance 1
#endif

out vec4 fragColor;

void main() {
#ifdef IMPOSTOR
  // The ray through this pixel met with the sphere. Float keeps the ray's closest approach to
  // within a millionth of the distance, well under the radius of anything a pixel across.
#ifdef SPRITE
  vec2 pixel = (gl_FragCoord.xy - uViewMiddle) / uPixelsPerUnit;
  vec3 ray = normalize(uViewForward + uViewRight * pixel.x + uViewUp * pixel.y);
#else
  vec3 ray = normalize(vPosition);
#endif
  vec3 miss = (vCenter - ray * dot(ray, vCenter)) / vRadius;  // from the ray to the centre, in radii
  float reach = 1.0 - dot(miss, miss);
  vec3 n = -miss - ray * sqrt(max(reach, 0.0));
  vec3 position = vCenter + n * vRadius;
  // The mesh's map: u with longitude from +X towards +Z, v from the south pole up. Its
  // gradient is taken from a copy that has its seam on the other side, wherever that is smaller.
  vec3 own = n * vAxes;
  float lon = atan(own.z, own.x) * 0.15915494;
  vec2 uv = vec2(fract(lon), asin(clamp(own.y, -1.0, 1.0)) * 0.31830989 + 0.5);
  vec2 dx = dFdx(uv), dy = dFdy(uv);
  float dxSeam = dFdx(lon), dySeam = dFdy(lon);
  if (abs(dxSeam) < abs(dx.x)) dx.x = dxSeam;
  if (abs(dySeam) < abs(dy.x)) dy.x = dySeam;
  vec4 base = textureGrad(uTexture, uv, dx, dy) * vColor;
  // Missed: after the texture read, whose gradients need the whole 2x2 block.
  if (reach < 0.0) discard;
#else
  vec3 n = normalize(vNormal);
  vec3 position = vPosition;
  vec4 base = texture(uTexture, vUv) * vColor;
#endif
  vec3 color = base.rgb;
  if (vSurface.y < 0.5) {
    vec3 v = normalize(-position);
    vec3 diffuse = uAmbient;
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      vec3 l;
      float attenuation = 1.0;
      if (uLightVector[i].w < 0.5) {
        l = -normalize(uLightVector[i].xyz);
      } else {
        vec3 d = uLightVector[i].xyz - position;
        float dist = length(d);
        l = d / max(dist, 1e-6);
        attenuation = clamp(1.0 - dist / max(uLightColor[i].a, 1e-6), 0.0, 1.0);
        attenuation *= attenuation;
      }
      float ndl = max(dot(n, l), 0.0);
      diffuse += uLightColor[i].rgb * ndl * attenuation;
      if (ndl > 0.0) {
        vec3 h = normalize(l + v);
        highlight += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), max(vSurface.x, 1.0)) * vEmission.a * attenuation;
      }
    }
    color = base.rgb * diffuse + highlight;
  }
  color += vEmission.rgb;
  fragColor = vec4(color, base.a);
#ifndef VERTEX_DEPTH
  // gl_FragCoord.w is 1 / clip w, and clip w is the distance along the view axis.
  gl_FragDepth = log2(max(1.0 / gl_FragCoord.w, 1e-6) + 1.0) * uDepthScale;
#endif
}
#ifdef __cplusplus
)GLSL"
#endif
