#ifdef __cplusplus
R"GLSL(
#endif
// Billboards of a few pixels as point sprites, one vertex each instead of a quad's two triangles:
// software renderers pay for every primitive they set up. The sprite covers the square that the
// camera-facing quad of Particle.vert projects to, aged the same way.
layout(location = 0) in vec4 aPoint;  // xyz: world position, w: birth on the batch's clock

uniform mat4 uViewProjection;  // for positions relative to the camera
uniform vec3 uCameraPos;
uniform float uNow;
uniform float uLifetime;
uniform float uStartSize;
uniform float uEndSizeFactor;
uniform vec4 uStartColor;
uniform vec4 uEndColor;
uniform float uNear;           // the near plane's distance
uniform float uDepthScale;     // 1 / log2(far + 1)
uniform float uPixelsPerUnit;  // pixels one scene unit spans at distance 1

flat out vec4 vColor;  // one value over the whole sprite: nothing to interpolate
flat out float vPixels;  // the sprite's size in pixels, below the driver's smallest too

void main() {
  float t = clamp((uNow - aPoint.w) / uLifetime, 0.0, 1.0);
  float size = uStartSize * mix(1.0, uEndSizeFactor, t);
  vec4 clip = uViewProjection * vec4(aPoint.xyz - uCameraPos, 1.0);
  float depth = log2(max(clip.w, 1e-6) + 1.0) * uDepthScale;
  clip.z = clip.w >= uNear ? (2.0 * depth - 1.0) * clip.w : -2.0 * abs(clip.w) - 1.0;
  gl_Position = clip;
  vPixels = size * uPixelsPerUnit / max(clip.w, 1e-6);
  gl_PointSize = vPixels;
  vColor = mix(uStartColor, uEndColor, t);
}
#ifdef __cplusplus
)GLSL"
#endif
