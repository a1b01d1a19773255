#include "platform/ui/UiRenderer.h"

#include "platform/render/GlProgram.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform/DevLog.h"
#include "platform/Scene.h"

#include "platform/render/ShaderSource.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlContext.h"

namespace sky {

namespace {

const char* const kVertexBody =
#include "platform/ui/shaders/UiBatch.vert"
    ;
const char* const kFragmentBody =
#include "platform/ui/shaders/UiBatch.frag"
    ;

std::string Versioned(const char* body, bool es, const std::string& defines = {}) {
  // The files follow the renderer's wrapping convention, so its unwrapping serves them too.
  return std::string(es ? "#version 300 es\n" : "#version 330 core\n") + defines +
         std::string(ShaderSource::Unwrap(body));
}

bool IsEs() {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v && std::string_view(v).find("OpenGL ES") != std::string_view::npos;
}

std::uint64_t Key(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }

int ModeOf(const UiBatch::Vertex& v) { return std::clamp(static_cast<int>(v.mode + 0.5f), 0, UiRenderer::kModes - 1); }

}  // namespace

std::string UiRenderer::VertexSource(bool es) { return Versioned(kVertexBody, es); }
std::string UiRenderer::FragmentSource(bool es, int mode) {
  return Versioned(kFragmentBody, es, "#define UI_MODE " + std::to_string(mode) + "\n");
}

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
  // Without a current context the GL objects went with it.
  if (GlContext::IsCurrent()) Shutdown();
}

bool UiRenderer::Init() {
  if (programs[0]) return true;
  if (!glGetString(GL_VERSION)) {
    DevLog::Write("UI drawing off: no GL context");
    return false;
  }
  const bool es = IsEs();
  for (int mode = 0; mode < kModes; ++mode) {
    const GLuint p = GlProgram::Build(VertexSource(es), FragmentSource(es, mode), "UI");
    if (!p) {
      for (GLuint& built : programs)
        if (built) glDeleteProgram(built);
      std::fill(std::begin(programs), std::end(programs), 0u);
      return false;
    }
    programs[mode] = p;
    uScreenSize[mode] = glGetUniformLocation(p, "uScreenSize");
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uPicture"), 0);
    glUniform1i(glGetUniformLocation(p, "uGlyphs"), 1);
  }
  glUseProgram(0);

  glGenVertexArrays(1, &vao);
  glGenBuffers(kStreamBuffers, vbo);
  glBindVertexArray(vao);
  for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
  glBindVertexArray(0);

  auto makeTexture = [](GLuint& id, GLint internal, GLenum format, int w, int h, const void* pixels) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  makeTexture(glyphTexture, GL_R8, GL_RED, GlyphAtlas::kSize, GlyphAtlas::kSize, atlas.Pixels().data());
  atlas.ClearDirty();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  makeTexture(whiteTexture, GL_RGBA8, GL_RGBA, 1, 1, white);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void UiRenderer::Shutdown() {
  if (!programs[0]) return;
  for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  glDeleteTextures(1, &glyphTexture);
  glDeleteTextures(1, &whiteTexture);
  glDeleteBuffers(kStreamBuffers, vbo);
  glDeleteVertexArrays(1, &vao);
  for (GLuint& p : programs) {
    glDeleteProgram(p);
    p = 0;
  }
  vao = glyphTexture = whiteTexture = 0;
  for (int i = 0; i < kStreamBuffers; ++i) {
    vbo[i] = 0;
    vboCapacity[i] = 0;
  }
}

unsigned UiRenderer::TextureFor(Handle handle) {
  auto* tex = dynamic_cast<Texture*>(Tracked::Resolve(handle));
  if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return whiteTexture;
  Uploaded& u = textures[Key(handle)];
  if (u.id == 0) {
    glGenTextures(1, &u.id);
    u.handle = handle;
  }
  if (u.version != tex->Version()) {
    glBindTexture(GL_TEXTURE_2D, u.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->Pixels());
    const GLint filter = tex->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    u.version = tex->Version();
  }
  return u.id;
}

void UiRenderer::ForgetDeadTextures() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (!Tracked::Resolve(it->second.handle)) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void UiRenderer::Draw(Scene& scene, int width, int height) {
  lastDrawCalls = 0;
  if (!programs[0] || width <= 0 || height <= 0) return;
  atlas.BeginFrame();
  batch.Build(scene, atlas);
  if ((++frames & 255) == 0) ForgetDeadTextures();
  if (batch.Vertices().empty()) return;

  // The state this pass changes, put back afterwards for whoever draws next.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  for (int mode = 0; mode < kModes; ++mode) {
    glUseProgram(programs[mode]);
    glUniform2f(uScreenSize[mode], static_cast<float>(width), static_cast<float>(height));
  }

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphTexture);
  if (atlas.Dirty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.Pixels().data());
    atlas.ClearDirty();
  }

  glBindVertexArray(vao);
  const std::size_t ring = frames % kStreamBuffers;
  glBindBuffer(GL_ARRAY_BUFFER, vbo[ring]);
  const std::size_t bytes = batch.Vertices().size() * sizeof(UiBatch::Vertex);
  if (bytes > vboCapacity[ring]) {
    vboCapacity[ring] = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity[ring]), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.Vertices().data());
  const GLsizei stride = sizeof(UiBatch::Vertex);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiBatch::Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiBatch::Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiBatch::Vertex, r)));

  glActiveTexture(GL_TEXTURE0);
  const std::vector<UiBatch::Vertex>& vertices = batch.Vertices();
  int current = kModes - 1;  // the last program made current above
  for (const UiBatch::Draw& d : batch.Draws()) {
    glBindTexture(GL_TEXTURE_2D, d.texture == Handle{} ? whiteTexture : TextureFor(d.texture));
    // Runs of whole triangles of one kind, in the batch's order.
    for (int start = d.first, end = d.first + d.count; start < end;) {
      const int mode = ModeOf(vertices[static_cast<std::size_t>(start)]);
      int stop = start + 3;
      while (stop < end && ModeOf(vertices[static_cast<std::size_t>(stop)]) == mode) stop += 3;
      stop = std::min(stop, end);
      if (mode != current) glUseProgram(programs[mode]);
      current = mode;
      glDrawArrays(GL_TRIANGLES, start, stop - start);
      ++lastDrawCalls;
      start = stop;
    }
  }

  glBindVertexArray(0);
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace sky
