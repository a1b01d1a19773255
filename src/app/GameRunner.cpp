#include "app/GameRunner.h"

#include <cstdio>

#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/Time.h"

namespace sky {

int GameRunner::Run() {
  DevLog::SetEcho(true);
  if (options.seed) Random::Seed(*options.seed);
  if (!options.assets.empty()) Application::SetAssetFolder(options.assets);
  if (!options.data.empty()) Application::SetPersistentDataPath(options.data);
  if (!options.cache.empty()) Application::SetTemporaryCachePath(options.cache);
  if (!options.script.empty()) {
    std::string error;
    if (!script.Load(options.script, error)) {
      std::fprintf(stderr, "skyloom: %s: %s\n", options.script.c_str(), error.c_str());
      return 2;
    }
  }

  Scene scene;
  const int frames = options.frames.value_or(options.headless ? 600 : -1);
  bool quit = false;
  for (int frame = 0; !quit && (frames < 0 || frame < frames); ++frame) {
    if (!ApplyScript(scene, frame, quit)) return 2;
    if (quit) break;
    scene.RunFrame(options.FrameLength());
    if (Application::QuitRequested()) break;
  }
  if (!options.dumpScene.empty() && !SceneDump::WriteFile(scene, options.dumpScene)) return 1;
  return 0;
}

bool GameRunner::ApplyScript(Scene& scene, int frame, bool& quit) {
  const auto& commands = script.Commands();
  while (nextCommand < commands.size() && commands[nextCommand].frame <= frame) {
    const ScenarioScript::Command& c = commands[nextCommand++];
    switch (c.verb) {
      case ScenarioScript::Verb::Quit:
        quit = true;
        return true;
      case ScenarioScript::Verb::Dump:
        if (!SceneDump::WriteFile(scene, c.name)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace sky
