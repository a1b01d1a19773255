#include "platform/render/GlRenderer.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderSource.h"
#include "platform/render/SphereMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/sdl/GlContext.h"

namespace sky {

namespace {
constexpr int kInstanceFloats = 28;  // model (16), colour, emission, surface
constexpr int kParticleFloats = 4;   // world position, birth
constexpr int kMaxLights = 4;

std::uint64_t Key(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }

GLuint Link(std::string_view vertName, std::string_view fragName, bool es) {
  return GlProgram::Build(ShaderSource::Get(vertName, es), ShaderSource::Get(fragName, es),
                          "Renderer: " + std::string(vertName));
}

// The same pair with a line of its own after the version line, for a variant of a program.
GLuint LinkWith(std::string_view vertName, std::string_view fragName, bool es, std::string_view define) {
  auto with = [&](std::string source) {
    const std::size_t line = source.find('\n') + 1;
    return source.insert(line, std::string(define) + "\n");
  };
  return GlProgram::Build(with(ShaderSource::Get(vertName, es)), with(ShaderSource::Get(fragName, es)),
                          "Renderer: " + std::string(vertName) + " (" + std::string(define) + ")");
}

GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Binds a stream buffer, grown to hold `bytes`. Each frame writes the next buffer of a ring,
// whose last use is frames old: the driver need not wait for it, and unlike orphaning nothing
// is allocated (and faulted in) again every frame.
void StreamInto(GLuint vbo, std::size_t& capacity, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes <= capacity) return;
  capacity = std::max(bytes, capacity + capacity / 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

std::uint32_t NextRandom(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}
// Scaled alike on every axis and not sheared: its outline is a circle, as an impostor draws it.
bool Round(const Mat4& model) {
  const Vec3 x(model[0]), y(model[1]), z(model[2]);
  const float xx = glm::dot(x, x), yy = glm::dot(y, y), zz = glm::dot(z, z);
  const float most = std::max({xx, yy, zz}), tolerance = most * 1e-4f;
  return most > 0.f && most - std::min({xx, yy, zz}) <= tolerance && std::abs(glm::dot(x, y)) <= tolerance &&
         std::abs(glm::dot(y, z)) <= tolerance && std::abs(glm::dot(z, x)) <= tolerance;
}

float Unit(std::uint32_t& s) { return static_cast<float>(NextRandom(s) >> 8) / static_cast<float>(1u << 24); }
}  // namespace

GlRenderer::~GlRenderer() {
  if (ready && GlContext::IsCurrent()) Shutdown();
}

bool GlRenderer::Init() {
  if (ready) return true;
  es = !GlIsDesktop();
  sphereProgram = Link("Sphere.vert", "Sphere.frag", es);
  smallSphereProgram = LinkWith("Sphere.vert", "Sphere.frag", es, "#define VERTEX_DEPTH");
  impostorProgram = LinkWith("Sphere.vert", "Sphere.frag", es, "#define VERTEX_DEPTH\n#define IMPOSTOR");
  sphereSpriteProgram = LinkWith("Sphere.vert", "Sphere.frag", es, "#define VERTEX_DEPTH\n#define IMPOSTOR\n#define SPRITE");
  starProgram = Link("Starfield.vert", "Starfield.frag", es);
  particleProgram = Link("Particle.vert", "Particle.frag", es);
  spriteProgram = Link("ParticlePoint.vert", "ParticlePoint.frag", es);
  softSpriteProgram = LinkWith("ParticlePoint.vert", "ParticlePoint.frag", es, "#define SOFT_DOT");
  const bool linesReady = lines.Init(es);
  if (!sphereProgram || !smallSphereProgram || !impostorProgram || !sphereSpriteProgram || !starProgram || !particleProgram || !spriteProgram || !softSpriteProgram || !linesReady) {
    ready = true;  // so that Shutdown frees what was made
    Shutdown();
    return false;
  }

  // The levels of detail in one buffer; indices already point at their level's vertices,
  // since OpenGL ES 3.0 has no base-vertex draws.
  SphereMesh mesh;
  // The two coarsest are for spheres at most 6 and 3.4 pixels in radius: their octagon and
  // hexagon outlines stray from the circle by under half a pixel there.
  const int detail[kImpostorLevel][2] = {{48, 24}, {24, 12}, {8, 4}, {6, 3}};
  for (int level = 0; level < kImpostorLevel; ++level) {
    SphereMesh part = SphereMesh::Make(detail[level][0], detail[level][1]);
    auto base = static_cast<std::uint32_t>(mesh.vertices.size() / 8);
    sphereMeshes[level].firstIndex = static_cast<int>(mesh.indices.size());
    sphereMeshes[level].indexCount = static_cast<int>(part.indices.size());
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t i : part.indices) mesh.indices.push_back(i + base);
  }
  {
    // The impostors' square, wound as the meshes are once it faces the camera.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size() / 8);
    for (const std::array<float, 2> corner : {std::array{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
      mesh.vertices.insert(mesh.vertices.end(), {corner[0], corner[1], 0.f, 0.f, 0.f, 0.f, 0.f, 0.f});
    sphereMeshes[kImpostorLevel].firstIndex = static_cast<int>(mesh.indices.size());
    sphereMeshes[kImpostorLevel].indexCount = 6;
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(base + i);
  }
  glGenVertexArrays(1, &sphereVao);
  glGenBuffers(1, &sphereVbo);
  glGenBuffers(1, &sphereIbo);
  glGenBuffers(kStreamBuffers, instanceVbo);
  glBindVertexArray(sphereVao);
  glBindBuffer(GL_ARRAY_BUFFER, sphereVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei meshStride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, meshStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, meshStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, meshStride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[0]);
  for (GLuint loc = 3; loc <= 9; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // Sprites read the same records, one a vertex.
  glGenVertexArrays(1, &sphereSpriteVao);
  glBindVertexArray(sphereSpriteVao);
  for (GLuint loc = 3; loc <= 9; ++loc) glEnableVertexAttribArray(loc);

  glGenVertexArrays(1, &starVao);
  glGenBuffers(1, &starVbo);

  static const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &quadVbo);
  glGenBuffers(kStreamBuffers, particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo[0]);
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glGenVertexArrays(1, &spriteVao);
  glBindVertexArray(spriteVao);
  glEnableVertexAttribArray(0);
  glBindVertexArray(0);
  GLfloat pointSizes[2] = {1.f, 0.f};
  glGetFloatv(es ? GL_ALIASED_POINT_SIZE_RANGE : GL_POINT_SIZE_RANGE, pointSizes);
  spriteMin = std::max(1.f, pointSizes[0]);
  spriteMax = pointSizes[1];
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  for (GLuint p : {sphereProgram, smallSphereProgram, impostorProgram, sphereSpriteProgram, particleProgram, spriteProgram,
                   softSpriteProgram}) {
    glUseProgram(p);
    glUniform1i(U(p, "uTexture"), 0);
  }
  glUseProgram(0);
  ready = true;
  return true;
}

void GlRenderer::Shutdown() {
  if (!ready) return;
  for (GLuint p : {sphereProgram, smallSphereProgram, impostorProgram, sphereSpriteProgram, starProgram, particleProgram,
                   spriteProgram, softSpriteProgram})
    if (p) glDeleteProgram(p);
  GLuint vaos[] = {sphereVao, sphereSpriteVao, starVao, particleVao, spriteVao};
  glDeleteVertexArrays(5, vaos);
  GLuint vbos[] = {sphereVbo, sphereIbo, starVbo, quadVbo};
  glDeleteBuffers(4, vbos);
  glDeleteBuffers(kStreamBuffers, instanceVbo);
  glDeleteBuffers(kStreamBuffers, particleVbo);
  lines.Shutdown();
  for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  for (PixelRead& r : pixelReads) {
    if (r.fence) glDeleteSync(static_cast<GLsync>(r.fence));
    glDeleteBuffers(1, &r.buffer);
  }
  pixelReads.clear();
  sphereProgram = smallSphereProgram = impostorProgram = sphereSpriteProgram = starProgram = particleProgram = spriteProgram =
      softSpriteProgram = 0;
  sphereVao = sphereSpriteVao = starVao = particleVao = spriteVao = 0;
  sphereVbo = sphereIbo = starVbo = quadVbo = 0;
  for (int i = 0; i < kStreamBuffers; ++i) {
    instanceVbo[i] = particleVbo[i] = 0;
    instanceCapacity[i] = particleCapacity[i] = 0;
  }
  builtStarCount = -1;
  ready = false;
}

unsigned GlRenderer::Bind(const Texture* texture) {
  if (!texture) texture = TextureLibrary::White();
  if (!texture) return 0;
  GpuTexture& t = textures[Key(texture->GetHandle())];
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (t.version != texture->Version()) {
    t.version = texture->Version();
    t.owner = texture->GetHandle();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels());
    bool point = texture->filter == Texture::Filter::Point;
    GLint wrap = texture->wrap == Texture::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (texture->mipmaps) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
  }
  return t.id;
}

void GlRenderer::DropDeadTextures() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (!Tracked::Resolve(it->second.owner)) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::BuildStars() {
  int count = RenderSettings::StarCount();
  std::uint32_t seed = RenderSettings::StarSeed();
  if (count == builtStarCount && seed == builtStarSeed) return;
  builtStarCount = count;
  builtStarSeed = seed;
  std::vector<float> data;
  data.reserve(static_cast<std::size_t>(count) * 8u);
  std::uint32_t s = seed * 2654435761u + 1u;
  for (int i = 0; i < count; ++i) {
    // Uniform on the sphere; most stars faint, a few bright and larger.
    float z = Unit(s) * 2.f - 1.f, phi = Unit(s) * 6.2831853f;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    float b = Unit(s);
    float brightness = 0.18f + 0.82f * std::pow(b, 5.f);
    float size = 1.f + 2.f * std::pow(b, 12.f);
    float t = Unit(s);  // temperature: orange .. white .. blue
    Vec3 tint = t < 0.5f ? glm::mix(Vec3(1.f, 0.78f, 0.6f), Vec3(1.f), t * 2.f)
                         : glm::mix(Vec3(1.f), Vec3(0.7f, 0.8f, 1.f), (t - 0.5f) * 2.f);
    data.insert(data.end(), {r * std::cos(phi), r * std::sin(phi), z, brightness, tint.x, tint.y, tint.z, size});
  }
  starCount = count;
  glBindVertexArray(starVao);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

void GlRenderer::DrawFrame(Scene& scene) {
  if (!ready) return;
  ++frames;
  stats = {};
  glViewport(0, 0, Screen::Width(), Screen::Height());

  static std::vector<const Camera*> cameras;
  cameras.clear();
  for (const Camera* c : Camera::All())
    if (c->IsActiveAndEnabled() && c->GetScene() == &scene) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  if (cameras.empty()) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(scene, *cameras[i], i == 0, cameras.size() == 1);

  // Hand the frame on in a plain state: the overlay draws next without depth.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  if (frames % 600 == 0) DropDeadTextures();
}

void GlRenderer::DrawCamera(Scene& scene, const Camera& camera, bool first, bool onlyCamera) {
  const Object* camObject = camera.GetObject();
  Vec3 camPos = camObject->Position();
  Quat camRot = camObject->Rotation();
  float nearPlane = std::max(1e-4f, camera.nearClipPlane);
  float farPlane = std::max(nearPlane * 1.001f, camera.farClipPlane);
  Mat4 projection = camera.Projection();
  Mat4 flipZ = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
  // Camera-relative: the view has no translation, positions are shifted on the CPU instead.
  Mat4 viewProjection = projection * flipZ * glm::mat4_cast(glm::inverse(camRot));
  depthScale = 1.f / std::log2(farPlane + 1.f);
  depthNear = nearPlane;
  pixelsPerUnit = static_cast<float>(Screen::Height()) * 0.5f /
                  std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.f) * 0.5f * Deg2Rad);

  if (first) {
    Vec4 bg = camera.backgroundColor;
    glClearColor(bg.x, bg.y, bg.z, bg.w);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  if (RenderSettings::Starfield() && first) DrawStars(viewProjection);

  // Spheres, grouped by texture and by how many pixels they cover.
  for (Bucket& b : buckets) {
    b.data.clear();
    b.count = 0;
  }
  const Vec3 camForward = camRot * VecForward, camRight = camRot * VecRight, camUp = camRot * VecUp;
  const float pixelsPerUnitAtOne = pixelsPerUnit;
  // A point sprite is the square a sphere's outline fits in only while the projection keeps
  // squares square, and it is dropped whole once its centre leaves the view.
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const bool squares = spriteMax >= spriteMin && height > 0.f &&
                       std::abs(camera.Aspect() - width / height) <= 1e-4f * camera.Aspect();
  // Where the view's axis meets the screen, in pixels: a shifted lens moves it off the middle.
  viewMiddle = Vec2(width, height) * 0.5f * (Vec2(1.f) + camera.lensShift);
  // Where a point `across` the view from its axis (along its right and up) falls on the screen at
  // `scale` pixels a unit, and whether a square of half side `half` about it lies wholly on the
  // screen: sprites are drawn only then.
  auto onScreen = [&](Vec2 across, float scale) { return viewMiddle + across * scale; };
  auto inside = [&](Vec2 p, float half) {
    return p.x - half >= 0.f && p.x + half <= width && p.y - half >= 0.f && p.y + half <= height;
  };
  for (const Renderer* r : Renderer::All()) {
    if (r->GetScene() != &scene || !r->IsActiveAndEnabled()) continue;
    Vec3 center = r->BoundsCenter();
    float radius = r->BoundsRadius();
    if (onlyCamera ? !r->IsVisible() : !camera.SeesSphere(center, radius)) continue;
    float ahead = glm::dot(center - camPos, camForward);
    float pixels = ahead > radius ? radius * pixelsPerUnitAtOne / ahead : 1e9f;
    int detail = pixels > 48.f ? 0 : pixels > 6.f ? 1 : pixels > 3.4f ? 2 : 3;
    Mat4 model = r->GetObject()->LocalToWorldMatrix();
    if (detail == kImpostorLevel - 1 && Round(model)) {
      detail = kImpostorLevel;
      // As the sprite's vertex stage sizes it: the outline stretches by distance / ahead.
      const Vec3 d = center - camPos;
      const float scale = pixelsPerUnitAtOne / ahead, half = pixels * glm::length(d) / ahead + 1.f;
      const Vec2 at = onScreen(Vec2(glm::dot(d, camRight), glm::dot(d, camUp)), scale);
      if (squares && inside(at, half) && 2.f * half <= spriteMax) detail = kSpriteLevel;
    }
    detail = std::min(detail, coarsestLevel);
    const Material& m = r->material;
    Handle tex = m.texture ? m.texture.GetRefHandle() : Handle{};
    Bucket* bucket = nullptr;
    for (Bucket& b : buckets)
      if (b.texture == tex && b.detail == detail) bucket = &b;
    if (!bucket) {
      buckets.push_back({tex, detail, {}, 0});
      bucket = &buckets.back();
    }
    model[3] = Vec4(Vec3(model[3]) - camPos, 1.f);
    const float* mp = glm::value_ptr(model);
    bucket->data.insert(bucket->data.end(), mp, mp + 16);
    bucket->data.insert(bucket->data.end(),
                        {m.color.x, m.color.y, m.color.z, m.color.w, m.emission.x, m.emission.y, m.emission.z,
                         m.emission.w, m.specular, m.shininess, m.unlit ? 1.f : 0.f, 0.f});
    ++bucket->count;
  }
  SetLights(scene, camPos);
  DrawSpheres(viewProjection, camRight, camUp, camForward);
  if (int loops = lines.Draw(scene, viewProjection, camPos, pixelsPerUnitAtOne, depthScale, frames % kStreamBuffers)) {
    stats.lineLoops += loops;
    ++stats.drawCalls;
  }

  // Particles, one draw per look (texture, blending, lifetime, sizes and colours) and shape (quads,
  // sprites): the points are copied as they are kept and aged by the shader on the batch's clock.
  for (ParticleBucket& b : particleBuckets) {
    b.data.clear();
    b.sprites.clear();
    b.count = 0;
  }
  // A point sprite is the square its quad projects to only while the projection keeps squares
  // square; it covers the same pixels only between the driver's point sizes, and unlike the quad
  // it is dropped whole once its centre leaves the view, so it is used only inside the view.
  const bool squareSprites = sprites && squares;
  const Camera::Frustum view = camera.ViewFrustum();
  for (const ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->GetScene() != &scene || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    const ParticleBucket::Look look{ps->texture ? ps->texture.GetRefHandle() : Handle{},
                                    ps->additive,
                                    ps->Lifetime(),
                                    ps->startSize,
                                    ps->endSizeFactor,
                                    ps->startColor,
                                    ps->endColor};
    ParticleBucket* bucket = nullptr;
    for (ParticleBucket& b : particleBuckets)
      if (b.look == look) bucket = &b;
    if (!bucket) {
      particleBuckets.push_back({look, 0.0, {}, {}, 0});
      bucket = &particleBuckets.back();
    }
    if (bucket->count == 0) bucket->now = ps->Clock();
    // This system's clock against the batch's: the same for systems that have run as long.
    const double shift = bucket->now - ps->Clock();
    // Sprites change the order in which overlapping billboards are drawn, which only added light
    // does not show.
    const bool spritesFit = squareSprites && look.additive;
    // Below a pixel a quad lights the one pixel whose centre it covers, or none, and it samples the
    // last mipmap level wherever it falls on the picture: a sprite of the smallest size does the same.
    const Texture* picture = static_cast<const Texture*>(Tracked::Resolve(look.texture));
    if (!picture) picture = TextureLibrary::Get("Particle");
    const bool dots = spritesFit && spriteMin <= 1.f && picture && picture->mipmaps;
    const float now = static_cast<float>(bucket->now);
    const float lifetime = look.lifetime > 0.f ? look.lifetime : 1e-6f;
    auto put = [&](Vec3 pos, float born) {
      // As the vertex stage ages it: its size now, then where it falls in the view.
      const Vec3 d = pos - camPos;
      const float ahead = glm::dot(d, camForward);
      const float t = std::clamp((now - born) / lifetime, 0.f, 1.f);
      const float size = look.startSize * (1.f + (look.endSizeFactor - 1.f) * t);
      // A billboard wholly beside or beyond the view lights no pixel, but still costs a software
      // renderer its vertices and clipping. One nearer than the near plane is left to the clipper.
      const Vec3 inView(glm::dot(d, camRight), glm::dot(d, camUp), ahead);
      const float reach = std::abs(size) * 0.7072f;
      if (inView.z - reach > farPlane) return;
      for (const Vec3& side : view.sides)
        if (glm::dot(side, inView) > reach) return;
      std::vector<float>* out = &bucket->data;
      if (spritesFit) {
        if (ahead >= nearPlane) {
          const float scale = pixelsPerUnit / ahead;
          const float pixels = size * scale;
          const Vec2 at = onScreen(Vec2(inView), scale);
          const float half = pixels * 0.5f;
          const bool whole = inside(at, half);
          if (whole && pixels >= spriteMin && pixels <= spriteMax) {
            out = &bucket->sprites;
          } else if (whole && dots && pixels < 1.f) {
            if (std::abs(at.x - std::floor(at.x) - 0.5f) > half || std::abs(at.y - std::floor(at.y) - 0.5f) > half) return;
            out = &bucket->sprites;
          }
        }
      }
      out->insert(out->end(), {pos.x, pos.y, pos.z, born});
    };
    if (ps->KeepsPoints()) {
      const ParticleSystem::PointRuns runs = ps->Points();
      for (const auto& [points, n] : {std::pair{runs.first, runs.firstCount}, std::pair{runs.second, runs.secondCount}})
        for (std::size_t i = 0; i < n; ++i) put(ps->PointPosition(points[i]), static_cast<float>(ps->PointBorn(points[i]) + shift));
    } else {
      for (const ParticleSystem::Particle& p : ps->Moving())
        put(ps->ToWorld(p.position), static_cast<float>(bucket->now - p.age));
    }
    bucket->count += static_cast<int>(ps->ParticleCount());
  }
  // Looks no longer in use give their room back.
  std::erase_if(particleBuckets, [](const ParticleBucket& b) { return b.count == 0; });
  DrawParticles(viewProjection, camPos, camRot * VecRight, camRot * VecUp);
}

void GlRenderer::DrawStars(const Mat4& viewProjection) {
  BuildStars();
  if (starCount <= 0) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  if (!es) glEnable(GL_PROGRAM_POINT_SIZE);
  glUseProgram(starProgram);
  glUniformMatrix4fv(U(starProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1f(U(starProgram, "uPixelScale"), std::max(1.f, static_cast<float>(Screen::Height()) / 1080.f));
  glBindVertexArray(starVao);
  glDrawArrays(GL_POINTS, 0, starCount);
  stats.stars = starCount;
  ++stats.drawCalls;
}

void GlRenderer::SetLights(Scene& scene, Vec3 cameraPosition) {
  float vectors[kMaxLights * 4] = {};
  float colors[kMaxLights * 4] = {};
  int n = 0;
  for (const Light* l : Light::All()) {
    if (n == kMaxLights) break;
    if (l->GetScene() != &scene || !l->IsActiveAndEnabled()) continue;
    Vec3 v = l->type == Light::Type::Directional ? l->Direction() : l->GetObject()->Position() - cameraPosition;
    vectors[n * 4 + 0] = v.x;
    vectors[n * 4 + 1] = v.y;
    vectors[n * 4 + 2] = v.z;
    vectors[n * 4 + 3] = l->type == Light::Type::Directional ? 0.f : 1.f;
    colors[n * 4 + 0] = l->color.x * l->intensity;
    colors[n * 4 + 1] = l->color.y * l->intensity;
    colors[n * 4 + 2] = l->color.z * l->intensity;
    colors[n * 4 + 3] = l->range;
    ++n;
  }
  Vec3 ambient = RenderSettings::AmbientLight();
  for (GLuint p : {sphereProgram, smallSphereProgram, impostorProgram, sphereSpriteProgram}) {
    glUseProgram(p);
    glUniform3f(U(p, "uAmbient"), ambient.x, ambient.y, ambient.z);
    glUniform1i(U(p, "uLightCount"), n);
    glUniform4fv(U(p, "uLightVector"), kMaxLights, vectors);
    glUniform4fv(U(p, "uLightColor"), kMaxLights, colors);
  }
}

void GlRenderer::DrawSpheres(const Mat4& viewProjection, Vec3 right, Vec3 up, Vec3 forward) {
  std::size_t total = 0;
  for (const Bucket& b : buckets) total += b.data.size();
  if (total == 0) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the mesh winds clockwise in the left-handed frame; the Z flip keeps it so on screen
  for (GLuint p : {sphereProgram, smallSphereProgram, impostorProgram, sphereSpriteProgram}) {
    glUseProgram(p);
    glUniformMatrix4fv(U(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1f(U(p, "uDepthScale"), depthScale);
    glUniform1f(U(p, "uNear"), depthNear);
  }
  glUniform1f(U(sphereSpriteProgram, "uPixelsPerUnit"), pixelsPerUnit);
  glUniform3f(U(sphereSpriteProgram, "uViewRight"), right.x, right.y, right.z);
  glUniform3f(U(sphereSpriteProgram, "uViewUp"), up.x, up.y, up.z);
  glUniform3f(U(sphereSpriteProgram, "uViewForward"), forward.x, forward.y, forward.z);
  glUniform2f(U(sphereSpriteProgram, "uViewMiddle"), viewMiddle.x, viewMiddle.y);
  if (!es) glEnable(GL_PROGRAM_POINT_SIZE);
  glActiveTexture(GL_TEXTURE0);
  const std::size_t ring = frames % kStreamBuffers;
  StreamInto(instanceVbo[ring], instanceCapacity[ring], total * sizeof(float));
  std::size_t offset = 0;
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (const Bucket& b : buckets) {
    if (b.count == 0) continue;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                    static_cast<GLsizeiptr>(b.data.size() * sizeof(float)), b.data.data());
    const bool asSprites = b.detail == kSpriteLevel;
    glBindVertexArray(asSprites ? sphereSpriteVao : sphereVao);
    for (GLuint i = 0; i < 7; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset + i * 4 * sizeof(float)));
    Bind(static_cast<const Texture*>(Tracked::Resolve(b.texture)));
    glUseProgram(asSprites                         ? sphereSpriteProgram
                 : b.detail == kImpostorLevel      ? impostorProgram
                 : b.detail >= kSmallSphereLevel   ? smallSphereProgram
                                                   : sphereProgram);
    if (asSprites) {
      glDrawArrays(GL_POINTS, 0, b.count);
      stats.sphereSprites += b.count;
    } else {
      const MeshRange& range = sphereMeshes[b.detail];
      glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint32_t)),
                              b.count);
    }
    offset += b.data.size() * sizeof(float);
    stats.spheres += b.count;
    if (b.detail >= kImpostorLevel) stats.sphereImpostors += b.count;
    ++stats.drawCalls;
  }
}

void GlRenderer::SetParticleUniforms(unsigned program, const Mat4& viewProjection, Vec3 cameraPos) {
  glUseProgram(program);
  glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3f(U(program, "uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
  glUniform1f(U(program, "uDepthScale"), depthScale);
  glUniform1f(U(program, "uNear"), depthNear);
}

void GlRenderer::DrawParticles(const Mat4& viewProjection, Vec3 cameraPos, Vec3 right, Vec3 up) {
  std::size_t total = 0;
  for (const ParticleBucket& b : particleBuckets) total += b.data.size() + b.sprites.size();
  if (total == 0) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (!es) glEnable(GL_PROGRAM_POINT_SIZE);
  for (GLuint p : {spriteProgram, softSpriteProgram}) {
    SetParticleUniforms(p, viewProjection, cameraPos);
    glUniform1f(U(p, "uPixelsPerUnit"), pixelsPerUnit);
  }
  SetParticleUniforms(particleProgram, viewProjection, cameraPos);
  glUniform3f(U(particleProgram, "uCameraRight"), right.x, right.y, right.z);
  glUniform3f(U(particleProgram, "uCameraUp"), up.x, up.y, up.z);
  glActiveTexture(GL_TEXTURE0);
  const std::size_t ring = frames % kStreamBuffers;
  StreamInto(particleVbo[ring], particleCapacity[ring], total * sizeof(float));
  std::size_t offset = 0;
  const GLsizei stride = kParticleFloats * sizeof(float);
  for (const ParticleBucket& b : particleBuckets) {
    if (b.count == 0) continue;
    const ParticleBucket::Look& look = b.look;
    glBlendFunc(GL_SRC_ALPHA, look.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    const Texture* tex = static_cast<const Texture*>(Tracked::Resolve(look.texture));
    const Texture* soft = TextureLibrary::Get("Particle");
    if (!tex) tex = soft;
    Bind(tex);
    for (const bool asSprites : {false, true}) {
      const std::vector<float>& data = asSprites ? b.sprites : b.data;
      if (data.empty()) continue;
      const GLuint program = !asSprites ? particleProgram : tex && tex == soft ? softSpriteProgram : spriteProgram;
      const int n = static_cast<int>(data.size()) / kParticleFloats;
      glUseProgram(program);
      glUniform1f(U(program, "uNow"), static_cast<float>(b.now));
      glUniform1f(U(program, "uLifetime"), look.lifetime);
      glUniform1f(U(program, "uStartSize"), look.startSize);
      glUniform1f(U(program, "uEndSizeFactor"), look.endSizeFactor);
      glUniform4fv(U(program, "uStartColor"), 1, glm::value_ptr(look.startColor));
      glUniform4fv(U(program, "uEndColor"), 1, glm::value_ptr(look.endColor));
      glBindVertexArray(asSprites ? spriteVao : particleVao);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
      if (asSprites) {
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glDrawArrays(GL_POINTS, 0, n);
        stats.particleSprites += n;
      } else {
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, n);
      }
      offset += data.size() * sizeof(float);
      stats.particles += n;
      ++stats.drawCalls;
    }
  }
  glDepthMask(GL_TRUE);
}

bool GlRenderer::ReadPixels(int x, int y, int width, int height, RgbImage& out) {
  if (!ready || width <= 0 || height <= 0) return false;
  GLint readFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  if (readFramebuffer == 0) glReadBuffer(GL_BACK);  // the frame just drawn, before it is shown
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const int channels = es ? 4 : 3;  // ES only promises RGBA reads
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  readback.resize(rowBytes * static_cast<std::size_t>(height));
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(x, y, width, height, es ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, readback.data());
  if (glGetError() != GL_NO_ERROR) {
    DevLog::Write("Renderer: the frame could not be read back");
    return false;
  }
  out.Resize(width, height);
  // GL rows run bottom-up; the image's run top-down.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = readback.data() + rowBytes * static_cast<std::size_t>(height - 1 - row);
    std::uint8_t* dst = out.At(0, row);
    if (channels == 3) {
      std::copy(src, src + rowBytes, dst);
    } else {
      for (int i = 0; i < width; ++i) {
        dst[i * 3 + 0] = src[i * 4 + 0];
        dst[i * 3 + 1] = src[i * 4 + 1];
        dst[i * 3 + 2] = src[i * 4 + 2];
      }
    }
  }
  return true;
}

std::uint32_t GlRenderer::StartRead(int x, int y, int width, int height) {
  if (!ready || width <= 0 || height <= 0) return 0;
  auto it = std::find_if(pixelReads.begin(), pixelReads.end(), [](const PixelRead& r) { return r.ticket == 0; });
  if (it == pixelReads.end()) {
    pixelReads.emplace_back();
    it = pixelReads.end() - 1;
    glGenBuffers(1, &it->buffer);
  }
  PixelRead& r = *it;
  GLint readFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  if (readFramebuffer == 0) glReadBuffer(GL_BACK);  // the frame just drawn, before it is shown
  while (glGetError() != GL_NO_ERROR) {
  }
  // RGBA is the format every driver (and OpenGL ES) copies into a buffer without a detour
  // through the CPU; the worker drops the alpha.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  if (r.capacity < bytes) {
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    r.capacity = bytes;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    DevLog::Write("Renderer: the frame could not be read back");
    return 0;
  }
  r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // so the fence is reached even if nothing else is drawn
  if (++lastTicket == 0) ++lastTicket;
  r.ticket = lastTicket;
  r.width = width;
  r.height = height;
  return r.ticket;
}

bool GlRenderer::Ready(std::uint32_t ticket) {
  for (PixelRead& r : pixelReads) {
    if (r.ticket != ticket || ticket == 0) continue;
    if (!r.fence) return true;
    GLenum state = glClientWaitSync(static_cast<GLsync>(r.fence), 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
  }
  return true;  // unknown: Take says so at once
}

bool GlRenderer::Take(std::uint32_t ticket, FrameBytes& out) {
  auto it = std::find_if(pixelReads.begin(), pixelReads.end(),
                         [&](const PixelRead& r) { return ticket != 0 && r.ticket == ticket; });
  if (it == pixelReads.end() || !ready) return false;
  PixelRead& r = *it;
  r.ticket = 0;
  if (r.fence) {
#ifndef __EMSCRIPTEN__
    // Bounded: a lost context must not hang the frame; mapping then waits or fails by itself.
    // (WebGL allows no waiting at all: there the copy below waits if it must.)
    glClientWaitSync(static_cast<GLsync>(r.fence), GL_SYNC_FLUSH_COMMANDS_BIT, 2'000'000'000ull);
#endif
    glDeleteSync(static_cast<GLsync>(r.fence));
    r.fence = nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4u;
  out.width = r.width;
  out.height = r.height;
  out.channels = 4;
  out.bottomUp = true;
  out.bytes.resize(bytes);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
#ifdef __EMSCRIPTEN__
  // WebGL maps buffers for writing only; it copies them out instead.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), out.bytes.data());
  const bool ok = glGetError() == GL_NO_ERROR;
#else
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  bool ok = mapped != nullptr;
  if (ok) {
    std::memcpy(out.bytes.data(), mapped, bytes);
    ok = glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
  }
#endif
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (!ok) DevLog::Write("Renderer: the frame read back could not be mapped");
  return ok;
}

}  // namespace sky
