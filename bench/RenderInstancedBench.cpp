#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderBenchWindow.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SphereMesh.h"
#include "platform/render/TextureLibrary.h"

namespace sky {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// Spheres on a square grid filling the view of a camera at z = -d.
Vec3 GridPoint(int i, int n) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  return {static_cast<float>(i % side) - side * 0.5f, static_cast<float>(i / side) - side * 0.5f, 0.f};
}
float CameraDistance(int n) { return std::sqrt(static_cast<float>(n)) * 0.9f; }

// The engine's full path: visibility pass, gathering every renderer, lighting, one instanced
// draw per texture, plus the starfield.
void BM_RenderEngineSpheres(benchmark::State& state) {
  auto* bw = bench::RenderBenchWindow::Get(kWidth, kHeight);
  if (!bw) {
    state.SkipWithError("no display");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  RenderSettings::Reset();
  Scene scene;
  RenderSystem render(bw->gl.get());
  scene.AddSystem(&render);
  Object* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->farClipPlane = 200000.f;
  cam->SetPosition({0, 0, -CameraDistance(n)});
  Object* sun = scene.CreateObject("sun");
  sun->SetRotation(Euler(30, 60, 0));
  sun->AddComponent<Light>();
  Texture* tex = TextureLibrary::Get("Rocky Planet");
  for (int i = 0; i < n; ++i) {
    Object* o = Primitives::CreateSphere(scene, "s");
    o->SetPosition(GridPoint(i, n));
    o->SetLocalScale(Vec3(0.8f));
    o->GetComponent<Renderer>()->material.texture = tex;
  }
  scene.RunFrame(1.f / 60.f);
  glFinish();
  for (auto _ : state) {
    render.OnRender(scene);
    glFinish();
  }
  state.counters["drawCalls"] = bw->gl->LastStats().drawCalls;
  state.counters["spheres"] = bw->gl->LastStats().spheres;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderEngineSpheres)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The least GL can do for the same picture size: the same mesh and count, a static instance
// buffer of offsets, a shader with one fixed light and no texture, one draw call, no scene.
// Second argument: the mesh's slices (48: the finest level, 8: the coarsest, which spheres a
// few pixels across get; 12: the coarsest level the engine used before).
void BM_RenderReferenceSpheres(benchmark::State& state) {
  auto* bw = bench::RenderBenchWindow::Get(kWidth, kHeight);
  if (!bw) {
    state.SkipWithError("no display");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iOffset;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  vNormal = aNormal;
  gl_Position = uViewProjection * vec4(aPosition * iOffset.w + iOffset.xyz, 1.0);
})";
  const char* fs = R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(max(dot(normalize(vNormal), vec3(0.5, 0.7, -0.5)), 0.05)), 1.0); })";
  auto compile = [](GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint program = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);

  const int slices = static_cast<int>(state.range(1));
  SphereMesh mesh = SphereMesh::Make(slices, slices / 2);
  std::vector<float> offsets;
  for (int i = 0; i < n; ++i) {
    Vec3 p = GridPoint(i, n);
    offsets.insert(offsets.end(), {p.x, p.y, p.z, 0.8f});
  }
  GLuint vao, buffers[3];
  glGenVertexArrays(1, &vao);
  glGenBuffers(3, buffers);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * 4), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * 4), offsets.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
  glVertexAttribDivisor(3, 1);

  float d = CameraDistance(n);
  Mat4 proj = glm::perspective(60.f * Deg2Rad, static_cast<float>(kWidth) / kHeight, 0.3f, 1000.f);
  Mat4 view = glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::translate(Mat4(1.f), Vec3(0, 0, d));
  Mat4 vp = proj * view;
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, &vp[0][0]);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glViewport(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr, n);
    glFinish();
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(3, buffers);
  glDeleteProgram(program);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderReferenceSpheres)->ArgsProduct({{1000, 10000, 50000}, {48, 12, 8}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
