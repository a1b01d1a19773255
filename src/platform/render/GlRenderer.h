#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Tracked.h"
#include "platform/capture/CaptureBackend.h"
#include "platform/render/GlLineBatch.h"
#include "platform/render/RenderBackend.h"

namespace sky {

class Camera;
class Texture;

// OpenGL 3.3 core drawing of the 3-D scene into the bound framebuffer: the starfield, then every
// visible sphere, batched by texture and level of detail (at most six draw calls per texture:
// coarser meshes for spheres a few pixels across, impostors for round ones under 3.4 pixels,
// point sprites where they lie wholly inside the view), then particle billboards (point
// sprites where a sprite covers just what the quad would). Depth is logarithmic, so 1 to 200000 units sit in one 24-bit depth buffer. It
// clears at the start of its pass and leaves the frame for later systems (the overlay) to draw
// on. Needs the GL context current for Init, DrawFrame, ReadPixels and Shutdown.
class GlRenderer : public RenderBackend, public CaptureBackend {
 public:
  struct Stats {
    int drawCalls = 0;
    int spheres = 0;
    int sphereImpostors = 0;  // of them, drawn as impostors
    int sphereSprites = 0;    // of those, as point sprites
    int particles = 0;
    int particleSprites = 0;  // of them, drawn as point sprites
    int stars = 0;
    int lineLoops = 0;
  };

  GlRenderer() = default;
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (with a log line) when a shader does not build.
  bool Init();
  void Shutdown();
  bool Ready() const { return ready; }

  void DrawFrame(Scene& scene) override;
  bool ReadPixels(int x, int y, int width, int height, RgbImage& out) override;
  // Through pixel buffer objects: the copy runs behind the frame and Take maps it later.
  std::uint32_t StartRead(int x, int y, int width, int height) override;
  bool Ready(std::uint32_t ticket) override;
  bool Take(std::uint32_t ticket, FrameBytes& out) override;
  const Stats& LastStats() const { return stats; }
  // Off: every billboard is a quad, as before sprites (to compare pictures).
  void UsePointSprites(bool on) { sprites = on; }
  // Levels of detail for spheres, finest first; the last two are impostors, as squares and
  // (wholly inside the view) as point sprites.
  static constexpr int kSphereLevels = 6, kImpostorLevel = 4, kSpriteLevel = 5;
  // The coarsest level drawn (to compare pictures): 4 draws no sprites, 3 draws the smallest
  // spheres with the coarsest mesh, as before impostors; 0 draws every sphere with the finest.
  void LimitSphereDetail(int coarsest) { coarsestLevel = std::clamp(coarsest, 0, kSpriteLevel); }

 private:
  struct GpuTexture {
    unsigned id = 0;
    std::uint32_t version = 0;
    Handle owner;
  };
  struct Bucket {
    Handle texture;
    int detail = 0;  // index into the sphere meshes, finest first
    std::vector<float> data;
    int count = 0;
  };
  struct MeshRange {
    int firstIndex = 0;
    int indexCount = 0;
  };
  struct PixelRead {
    unsigned buffer = 0;       // GL_PIXEL_PACK_BUFFER
    void* fence = nullptr;     // GLsync, set once the read is queued
    std::uint32_t ticket = 0;  // 0: free
    int width = 0, height = 0;
    std::size_t capacity = 0;  // bytes
  };
  struct ParticleBucket {
    struct Look {
      Handle texture;
      bool additive = true;
      float lifetime = 1.f, startSize = 1.f, endSizeFactor = 1.f;
      Vec4 startColor{1.f}, endColor{1.f};
      bool operator==(const Look&) const = default;
    };
    Look look;
    double now = 0.0;            // the batch's clock: that of its first system this frame
    std::vector<float> data;     // drawn as quads
    std::vector<float> sprites;  // drawn as point sprites
    int count = 0;
  };

  void DrawCamera(Scene& scene, const Camera& camera, bool first, bool onlyCamera);
  void DrawStars(const Mat4& rotationProjection);
  void DrawSpheres(const Mat4& viewProjection, Vec3 right, Vec3 up, Vec3 forward);
  void DrawParticles(const Mat4& viewProjection, Vec3 cameraPos, Vec3 right, Vec3 up);
  void SetParticleUniforms(unsigned program, const Mat4& viewProjection, Vec3 cameraPos);
  void SetLights(Scene& scene, Vec3 cameraPosition);
  void BuildStars();
  unsigned Bind(const Texture* texture);
  void DropDeadTextures();

  bool ready = false;
  bool es = false;
  // Spheres a few pixels across take their depth from the vertex stage: without a depth write
  // of its own the fragment stage can test depth first, and software renderers skip the hidden.
  // The last level is no mesh but a square, for round spheres under 3.4 pixels: an impostor that
  // finds the surface per pixel, lit as the mesh is.
  static constexpr int kSmallSphereLevel = 2;
  // softSpriteProgram: sprites of the "Particle" picture, its falloff worked out instead of sampled.
  unsigned sphereProgram = 0, smallSphereProgram = 0, impostorProgram = 0, sphereSpriteProgram = 0, starProgram = 0, particleProgram = 0, spriteProgram = 0,
           softSpriteProgram = 0;
  static constexpr int kStreamBuffers = 3;  // per-frame instance data rings
  unsigned sphereVao = 0, sphereVbo = 0, sphereIbo = 0, sphereSpriteVao = 0;
  unsigned instanceVbo[kStreamBuffers] = {};
  MeshRange sphereMeshes[kSphereLevels];
  unsigned starVao = 0, starVbo = 0;
  int starCount = 0;
  int builtStarCount = -1;
  std::uint32_t builtStarSeed = 0;
  unsigned particleVao = 0, quadVbo = 0, spriteVao = 0;
  float spriteMin = 1.f, spriteMax = 0.f;  // point sizes the driver draws, in pixels
  unsigned particleVbo[kStreamBuffers] = {};
  std::size_t instanceCapacity[kStreamBuffers] = {}, particleCapacity[kStreamBuffers] = {};

  GlLineBatch lines;  // orbit-style loops, after the spheres
  std::vector<Bucket> buckets;
  std::vector<ParticleBucket> particleBuckets;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  std::vector<std::uint8_t> readback;
  std::vector<PixelRead> pixelReads;
  std::uint32_t lastTicket = 0;
  std::uint64_t frames = 0;
  float depthScale = 1.f;
  float depthNear = 0.f;      // the drawing camera's near plane
  float pixelsPerUnit = 0.f;  // at distance 1, for the drawing camera
  Vec2 viewMiddle{0.f};       // where the drawing camera's axis meets the screen, in pixels
  bool sprites = true;
  int coarsestLevel = kSpriteLevel;
  Stats stats;
};

}  // namespace sky
