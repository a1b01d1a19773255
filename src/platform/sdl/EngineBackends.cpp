#include "platform/sdl/EngineBackends.h"

#include "platform/Scene.h"

namespace sky {

EngineBackends::EngineBackends(Scene& s) : EngineBackends(s, Options{}) {}

EngineBackends::EngineBackends(Scene& s, const Options& options) : scene(s) {
  (void)options;
  scene.AddSystem(&input);
  scene.AddSystem(&physics);
  scene.AddSystem(&render);
  scene.AddSystem(&capture);
}

EngineBackends::~EngineBackends() {
  if (Scene::Alive(&scene)) {
    scene.RemoveSystem(&capture);
    scene.RemoveSystem(&render);
    scene.RemoveSystem(&physics);
    scene.RemoveSystem(&input);
  }
}

}  // namespace sky
