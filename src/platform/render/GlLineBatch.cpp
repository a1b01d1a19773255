/*
 * Draws the loops of a scene's line batches as copies of one unit circle, in a single instanced
 * call. Init builds the program, the circle and the vertex array, and needs a current GL context.
 * Each Draw then gathers the loops into `data`, uploads them to one buffer of a ring and draws.
 * Shutdown zeroes every name and capacity, so Draw returns 0 until Init succeeds again.
 */
#include "platform/render/GlLineBatch.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/LineBatch.h"
#include "platform/render/ShaderSource.h"

namespace sky {

namespace {
constexpr int kInstanceFloats = 24;  // model (16), colour, span
}

bool GlLineBatch::Init(bool es) {
  program = GlProgram::Build(ShaderSource::Get("LineBatch.vert", es), ShaderSource::Get("LineBatch.frag", es),
                             "Renderer: LineBatch.vert");
  if (!program) return false;
  std::vector<float> circle;
  circle.reserve((LineBatch::kSegments + 1) * 2);
  for (int i = 0; i <= LineBatch::kSegments; ++i) {
    // The last point repeats the first exactly, so the strip closes without a seam.
    const float t = 6.2831853f * static_cast<float>(i % LineBatch::kSegments) /
                    static_cast<float>(LineBatch::kSegments);
    circle.push_back(std::cos(t));
    circle.push_back(std::sin(t));
  }
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &circleVbo);
  glGenBuffers(kStreamBuffers, instanceVbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, circleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(circle.size() * sizeof(float)), circle.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  // Locations 1 to 6 step once per loop, not per circle point. Their pointers are left to Draw,
  // since a pointer records the buffer bound when it is set and that buffer changes with the ring.
  for (GLuint loc = 1; loc <= 6; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void GlLineBatch::Shutdown() {
  if (program) glDeleteProgram(program);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (circleVbo) glDeleteBuffers(1, &circleVbo);
  if (instanceVbo[0]) glDeleteBuffers(kStreamBuffers, instanceVbo);
  program = vao = circleVbo = 0;
  // Capacities go back to zero with the names: new buffers have no storage, and a stale size would
  // make Draw skip allocating it.
  for (int i = 0; i < kStreamBuffers; ++i) {
    instanceVbo[i] = 0;
    capacity[i] = 0;
  }
}

int GlLineBatch::Draw(Scene& scene, const Mat4& viewProjection, Vec3 cameraPosition, float pixelsPerUnitAtOne,
                      float depthScale, std::size_t ring) {
  if (!program) return 0;
  data.clear();
  int count = 0;
  for (const LineBatch* batch : LineBatch::All()) {
    if (batch->GetScene() != &scene || !batch->IsActiveAndEnabled()) continue;
    for (const LineBatch::Loop& loop : batch->loops) {
      Mat4 model;
      if (!LineBatch::Placement(loop, model)) continue;
      // Only the translation column becomes relative to the camera: a loop at x 1005 seen from x
      // 1000 stores 5.
      model[3] = Vec4(Vec3(model[3]) - cameraPosition, 1.f);
      const float* mp = glm::value_ptr(model);
      data.insert(data.end(), mp, mp + 16);
      // Two zeros pad the last group: 16 + 4 + 4 makes kInstanceFloats, which the stride relies
      // on.
      data.insert(data.end(), {loop.color.x, loop.color.y, loop.color.z, loop.color.w,
                               std::max(loop.radii.x, loop.radii.y), batch->fadePixels, 0.f, 0.f});
      ++count;
    }
  }
  // Returns before any GL state is touched.
  if (count == 0) return 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Lines are hidden by nearer depth but write none, so blended loops don't cut each other out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1f(glGetUniformLocation(program, "uPixelsPerUnit"), pixelsPerUnitAtOne);
  glUniform1f(glGetUniformLocation(program, "uDepthScale"), depthScale);
  glBindVertexArray(vao);
  const std::size_t slot = ring % kStreamBuffers;
  const std::size_t bytes = data.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[slot]);
  if (bytes > capacity[slot]) {
    // Grows by at least half: from 960 bytes (10 loops), an 11th needs 1056 and gets 1440, room
    // for 15.
    capacity[slot] = std::max(bytes, capacity[slot] + capacity[slot] / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity[slot]), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (GLuint i = 0; i < 6; ++i)
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * 4 * sizeof(float)));
  glDrawArraysInstanced(GL_LINE_STRIP, 0, LineBatch::kSegments + 1, count);
  // Depth writes must come back on, as the mask also blocks depth clears.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return count;
}

}  // namespace sky
