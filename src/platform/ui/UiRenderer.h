#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiBatch.h"

namespace sky {

class Scene;

// Draws the overlay batch into the current GL 3.3 core (or GLES 3.0) context over whatever is
// in the framebuffer, blended, without depth: one draw call per picture change and per change of
// kind (flat colour, picture, glyphs), each kind with a program of its own.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false (and a log line) without a usable context.
  bool Init();
  bool Ready() const { return programs[0] != 0; }
  // Lays out nothing itself: the canvases must be laid out already.
  void Draw(Scene& scene, int screenWidth, int screenHeight);
  void Shutdown();

  const UiBatch& Batch() const { return batch; }
  GlyphAtlas& Atlas() { return atlas; }
  int LastDrawCalls() const { return lastDrawCalls; }

  // The shader sources as compiled: the GLSL body with the given #version line in front; the
  // fragment stage for one kind of geometry (a UiBatch::Mode).
  static std::string VertexSource(bool es);
  static std::string FragmentSource(bool es, int mode);
  static constexpr int kModes = 3;

 private:
  unsigned TextureFor(Handle texture);
  void ForgetDeadTextures();

  GlyphAtlas atlas;
  UiBatch batch;
  // Each frame writes the next buffer of a ring, whose last draw is frames old: the driver need
  // not wait for it, and unlike fresh storage each frame nothing is allocated again.
  static constexpr int kStreamBuffers = 3;
  unsigned programs[kModes] = {}, vao = 0, vbo[kStreamBuffers] = {}, glyphTexture = 0, whiteTexture = 0;
  int uScreenSize[kModes] = {-1, -1, -1};
  std::size_t vboCapacity[kStreamBuffers] = {};
  int lastDrawCalls = 0;
  std::uint64_t frames = 0;
  struct Uploaded {
    unsigned id = 0;
    std::uint32_t version = 0;
    Handle handle;
  };
  std::unordered_map<std::uint64_t, Uploaded> textures;
};

}  // namespace sky
