#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <tuple>

#include "hud/ScrollingMessageController.h"
#include "platform/Application.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/FramePacer.h"
#include "platform/Input.h"
#include "platform/KeyCode.h"
#include "platform/QuitSignals.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/StdoutLines.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/capture/PrintingShareSheet.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/capture/ShareSheet.h"
#include "platform/sdl/EngineBackends.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/RectTransform.h"
#include "scene/GalaxyCatalog.h"
#include "scene/GalaxyListMenu.h"
#include "scene/MainScene.h"

namespace sky {

namespace {
Object* FindByName(const Object& o, const std::string& name) {
  if (o.name == name) return const_cast<Object*>(&o);
  for (const auto& child : o.Children())
    if (Object* f = FindByName(*child, name)) return f;
  return nullptr;
}
Object* FindByName(const Scene& scene, const std::string& name) {
  for (const auto& root : scene.Roots())
    if (Object* f = FindByName(*root, name)) return f;
  return nullptr;
}
int MouseButtonIndex(const std::string& name) { return name == "right" ? 1 : name == "middle" ? 2 : 0; }
}  // namespace

int GameRunner::Run() {
  QuitSignals::Install();
  DevLog::SetEcho(true);
  ScrollingMessageController::SetEcho([](const std::string& message) {
    // A body name from a file must not start a line of its own or reach the terminal raw.
    StdoutLines::Print("log: " + DevLog::Escaped(message));
  });
  if (options.seed) Random::Seed(*options.seed);
  if (options.platform) Application::SetPlatformForTests(options.platform);
  if (!options.assets.empty()) Application::SetAssetFolder(options.assets);
  if (!options.data.empty()) Application::SetPersistentDataPath(options.data);
  if (!options.cache.empty()) Application::SetTemporaryCachePath(options.cache);
  if (!options.script.empty()) {
    std::string error;
    if (!script.Load(options.script, error)) {
      if (QuitSignals::Pending()) return QuitSignals::ExitStatus();
      std::fprintf(stderr, "skyloom: %s: %s\n", options.script.c_str(), error.c_str());
      return 2;
    }
  }
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "skyloom: --screenshot needs a window; it is ignored with --headless\n");
  }

  // Played as the phone, a share request is printed as a "share: " line instead of a chooser.
  // It outlives the engine's backends, whose shutdown delivers the screenshots still being written.
  struct SheetInUse {
    PrintingShareSheet sheet;
    SheetInUse() {
      if (Application::Platform() == RuntimePlatform::Android) ShareSheet::SetCurrent(&sheet);
    }
    ~SheetInUse() {
      if (ShareSheet::Current() == &sheet) ShareSheet::SetCurrent(nullptr);
    }
  } printedShares;

  Scene scene;
  EngineBackends::Options backendOptions;
  backendOptions.headless = options.headless;
  if (options.size) std::tie(backendOptions.width, backendOptions.height) = *options.size;
  EngineBackends backends(scene, backendOptions);
  const bool windowed = backends.Windowed();
  window = backends.Window();
  if (!windowed && options.size) Screen::SetSize(options.size->first, options.size->second);
  {
    const std::string file = options.sceneFile.empty() ? MainScene::ShippedFile() : options.sceneFile;
    const MainScene::Built built =
        MainScene::BuildFile(scene, SceneSettings::Load(AssetReader::Locate("scene.json")), file);
    if (!built.ok) {
      std::fprintf(stderr, "skyloom: scene file '%s': %s\n", file.c_str(), built.error.c_str());
      return 2;
    }
  }
  if (!options.galaxy.empty()) {
    std::string error;
    std::optional<GalaxyCatalog::Entry> entry = GalaxyCatalog::Resolve(options.galaxy, error);
    Object* listObject = FindByName(scene, "Galaxy List Menu");
    auto* list = listObject ? listObject->GetComponent<GalaxyListMenu>() : nullptr;
    if (!entry || !list) {
      std::fprintf(stderr, "skyloom: --galaxy: %s\n", entry ? "the scene has no list of systems" : error.c_str());
      return 2;
    }
    list->StartIn(std::move(entry->design));
  }

  // A window runs at the display's pace (or --fps); headless runs at a fixed step, unpaced.
  FramePacer::SystemTime pacerTime;
  std::optional<FramePacer> pacer;
  if (windowed) {
    SdlWindow& window = *backends.Window();
    const int refresh = window.RefreshRate();
    FramePacer::Settings pacing;
    pacing.capFps = FramePacer::CapFor(options.fps.value_or(-1), refresh);
    pacing.vsyncClaimed = window.SetVsync(FramePacer::WantsVsync(pacing.capFps, refresh));
    pacer.emplace(pacerTime, pacing);
  }

  // Headless runs are bounded; a window runs until the player quits.
  const int frames = options.frames.value_or(windowed ? -1 : 600);
  const bool fixedStep = !windowed || options.dt.has_value();
  auto last = std::chrono::steady_clock::now();
  bool quit = false;
  int status = 0;
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    if (QuitSignals::Pending()) break;
    if (!ApplyScript(scene, frame, quit)) {
      status = 2;
      break;
    }
    if (quit) break;
    float dt = options.FrameLength();
    if (!fixedStep) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    scene.RunFrame(dt);
    Application::ReapChildren();
    if (Application::QuitRequested() || QuitSignals::Pending()) break;
    if (pacer) pacer->EndFrame(backends.Window()->Hidden());
  }
  if (pacer) LogPacing(*pacer);
  // Ended by a signal: nothing more is written, the files open so far are closed on return.
  if (QuitSignals::Pending()) {
    std::fprintf(stderr, "skyloom: stopped by signal %d\n", QuitSignals::Pending());
    ScrollingMessageController::SetEcho(nullptr);
    return QuitSignals::ExitStatus();
  }
  if (status == 0 && !options.screenshot.empty() && windowed) {
    bool ok = false;
    ScreenCapture::CaptureScreenshot(options.screenshot, [&](bool done, const std::string&) { ok = done; });
    scene.RunFrame(options.FrameLength());  // the capture reads a finished frame
    ScreenCapture::Flush();
    ScreenCapture::DeliverResults();
    if (QuitSignals::Pending()) {
      status = QuitSignals::ExitStatus();
    } else if (!ok) {
      std::fprintf(stderr, "skyloom: could not write the screenshot '%s'\n", options.screenshot.c_str());
      status = 1;
    }
  }
  if (status == 0 && !options.dumpScene.empty() && !SceneDump::WriteFile(scene, options.dumpScene)) status = 1;
  if (QuitSignals::Pending()) status = QuitSignals::ExitStatus();
  ScrollingMessageController::SetEcho(nullptr);
  return status;
}

void GameRunner::LogPacing(const FramePacer& pacer) {
  FramePacer::Stats s = pacer.FrameStats();
  if (s.frames == 0) return;
  char line[160];
  std::snprintf(line, sizeof line, "Frame pacing: %lld frames shown, %.2f ms mean (min %.2f, max %.2f, sd %.2f)",
                static_cast<long long>(s.frames), s.meanSeconds * 1e3, s.minSeconds * 1e3, s.maxSeconds * 1e3,
                s.deviationSeconds * 1e3);
  DevLog::Write(line);
}

bool GameRunner::Tap(Scene& scene, const ScenarioScript::Command& c) {
  Object* target = FindByName(scene, c.name);
  if (!target || !target->ActiveInHierarchy()) {
    std::fprintf(stderr, "skyloom: script line %d: no active object named '%s' to tap\n", c.line, c.name.c_str());
    return false;
  }
  auto* rect = target->GetComponent<RectTransform>();
  if (!rect) {
    std::fprintf(stderr, "skyloom: script line %d: '%s' is not a widget\n", c.line, c.name.c_str());
    return false;
  }
  Vec3 corners[4];
  rect->GetWorldCorners(corners);
  Vec2 centre = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
  InputState& in = Input::State();
  in.SetMousePosition(centre);
  in.SetMouseButton(0, true);
  releaseTapAt = c.frame + 1;
  return true;
}

bool GameRunner::ApplyScript(Scene& scene, int frame, bool& quit) {
  InputState& in = Input::State();
  if (releaseTapAt && *releaseTapAt <= frame) {
    in.SetMouseButton(0, false);
    releaseTapAt.reset();
  }
  const auto& commands = script.Commands();
  while (nextCommand < commands.size() && commands[nextCommand].frame <= frame) {
    const ScenarioScript::Command& c = commands[nextCommand++];
    const bool down = c.action == "down";
    switch (c.verb) {
      case ScenarioScript::Verb::Key: {
        KeyCode key = KeyCodeFromName(c.name);
        if (key == KeyCode::None) {
          std::fprintf(stderr, "skyloom: script line %d: unknown key '%s'\n", c.line, c.name.c_str());
          return false;
        }
        in.SetKey(key, down);
        break;
      }
      case ScenarioScript::Verb::Button: in.SetVirtualButtonHeld(c.name, down); break;
      case ScenarioScript::Verb::Mouse:
        in.SetMousePosition({c.x, c.y});
        if (c.action != "move") in.SetMouseButton(MouseButtonIndex(c.mouseButton), down);
        break;
      case ScenarioScript::Verb::Resize: {
        // The window is asked as a player would drag it; headless, the screen takes the size.
        const int w = static_cast<int>(c.x), h = static_cast<int>(c.y);
        if (window) {
          window->SetSize(w, h);
        } else {
          Screen::SetSize(w, h);
        }
        break;
      }
      case ScenarioScript::Verb::Wheel: in.AddMouseScroll({0.f, c.y}); break;
      case ScenarioScript::Verb::Touch: {
        auto id = static_cast<std::int64_t>(c.touchId);
        if (c.action == "began") {
          in.TouchDown(id, {c.x, c.y});
        } else if (c.action == "moved" || c.action == "stationary") {
          in.TouchMove(id, {c.x, c.y});
        } else if (c.action == "ended") {
          in.TouchUp(id, {c.x, c.y});
        } else {
          in.TouchCancel(id);
        }
        break;
      }
      case ScenarioScript::Verb::Tap:
        if (!Tap(scene, c)) return false;
        break;
      case ScenarioScript::Verb::Dump:
        if (!SceneDump::WriteFile(scene, c.name)) {
          std::fprintf(stderr, "skyloom: script line %d: cannot write '%s'\n", c.line, c.name.c_str());
          return false;
        }
        break;
      case ScenarioScript::Verb::Screenshot:
        if (!ScreenCapture::CaptureScreenshot(c.name)) DevLog::Write("Screenshot " + DevLog::Quoted(c.name) + " was not taken");
        break;
      case ScenarioScript::Verb::Quit: quit = true; return true;
    }
  }
  return true;
}

}  // namespace sky
