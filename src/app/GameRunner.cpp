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
#include "platform/MainLoop.h"
#include "platform/Persistence.h"
#include "platform/QuitSignals.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/StdoutLines.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/WebPage.h"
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

// Played as the phone, a share request is printed as a "share: " line instead of a chooser.
// It outlives the engine's backends, whose shutdown delivers the screenshots still being written.
struct GameRunner::Session {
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
  std::optional<EngineBackends> backends;
  FramePacer::SystemTime pacerTime;
  std::optional<FramePacer> pacer;
  bool windowed = false;
  int frames = 0;  // to run; -1 until the player quits
  bool fixedStep = true;
  std::chrono::steady_clock::time_point last;
  int frame = 0;
  bool quit = false;
  int status = 0;
};

GameRunner::GameRunner(CommandLine o) : options(std::move(o)) {}
GameRunner::~GameRunner() {
  // The recorder goes with the runner; the input must not call it after.
  if (recorder.IsOpen()) Input::State().SetFeedListener(nullptr);
}

int GameRunner::Run() {
  if (std::optional<int> status = Begin()) return *status;
  if (MainLoop::ReturnsBeforeFrames()) {
    MainLoop::Run([this] { return Frame(); }, [this] { End(); });
    return 0;
  }
  while (Frame()) {
  }
  return End();
}

std::optional<int> GameRunner::Begin() {
  QuitSignals::Install();
  DevLog::SetEcho(true);
  ScrollingMessageController::SetEcho([](const std::string& message) {
    // A body name from a file must not start a line of its own or reach the terminal raw.
    StdoutLines::Print("log: " + DevLog::Escaped(message));
  });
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
  // A recording's seed replays it; --seed wins over it. A recorded session needs a seed to write.
  std::optional<std::uint64_t> seed = options.seed ? options.seed : script.Seed();
  if (!seed && !options.record.empty()) seed = Random::FreshSeed();
  if (seed) Random::Seed(*seed);
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "skyloom: --screenshot needs a window; it is ignored with --headless\n");
  }

  session = std::make_unique<Session>();
  Session& s = *session;
  EngineBackends::Options backendOptions;
  backendOptions.headless = options.headless;
  if (options.size) std::tie(backendOptions.width, backendOptions.height) = *options.size;
  EngineBackends& backends = s.backends.emplace(s.scene, backendOptions);
  s.windowed = backends.Windowed();
  window = backends.Window();
  if (window && !options.script.empty()) window->SetDeviceInputIgnored(true);
  if (!s.windowed && options.size) Screen::SetSize(options.size->first, options.size->second);
  {
    const std::string file = options.sceneFile.empty() ? MainScene::ShippedFile() : options.sceneFile;
    const MainScene::Built built =
        MainScene::BuildFile(s.scene, SceneSettings::Load(AssetReader::Locate("scene.json")), file);
    if (!built.ok) {
      std::fprintf(stderr, "skyloom: scene file '%s': %s\n", file.c_str(), built.error.c_str());
      session.reset();
      return 2;
    }
  }
  if (!options.record.empty()) {
    std::string error;
    if (!recorder.Open(options.record, *seed, Screen::Width(), Screen::Height(), error)) {
      std::fprintf(stderr, "skyloom: --record %s: %s\n", options.record.c_str(), error.c_str());
      session.reset();
      return 1;
    }
    Input::State().SetFeedListener([this](const InputFeed& feed) { recorder.Feed(feed); });
  }
  if (!options.galaxy.empty()) {
    std::string error;
    std::optional<GalaxyCatalog::Entry> entry = GalaxyCatalog::Resolve(options.galaxy, error);
    Object* listObject = FindByName(s.scene, "Galaxy List Menu");
    auto* list = listObject ? listObject->GetComponent<GalaxyListMenu>() : nullptr;
    if (!entry || !list) {
      std::fprintf(stderr, "skyloom: --galaxy: %s\n", entry ? "the scene has no list of systems" : error.c_str());
      session.reset();
      return 2;
    }
    list->StartIn(std::move(entry->design));
  }

  // A window runs at the display's pace (or --fps); headless runs at a fixed step, unpaced.
  // A browser paces the frames itself.
  if (s.windowed && !MainLoop::ReturnsBeforeFrames()) {
    SdlWindow& w = *backends.Window();
    const int refresh = w.RefreshRate();
    FramePacer::Settings pacing;
    pacing.capFps = FramePacer::CapFor(options.fps.value_or(-1), refresh);
    pacing.vsyncClaimed = w.SetVsync(FramePacer::WantsVsync(pacing.capFps, refresh));
    s.pacer.emplace(s.pacerTime, pacing);
  }

  // Headless runs are bounded; a window runs until the player quits.
  s.frames = options.frames.value_or(s.windowed ? -1 : 600);
  s.fixedStep = !s.windowed || options.dt.has_value();
  s.last = std::chrono::steady_clock::now();
  return std::nullopt;
}

bool GameRunner::Frame() {
  Session& s = *session;
  if (s.frames >= 0 && s.frame >= s.frames) return false;
  if (QuitSignals::Pending()) return false;
  recorder.BeginFrame(s.frame);
  scriptDt.reset();
  if (!ApplyScript(s.scene, s.frame, s.quit)) {
    s.status = 2;
    return false;
  }
  if (s.quit) return false;
  float dt = options.FrameLength();
  if (!s.fixedStep) {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<float>(now - s.last).count();
    s.last = now;
  }
  if (scriptDt) dt = *scriptDt;
  s.scene.RunFrame(dt);
  // Headless, a picture is written before the next frame: a scripted run's frames then do not
  // race the disk, and play out the same on a loaded machine.
  if (!s.windowed) ScreenCapture::WaitForWrites(5.0);
  ++s.frame;
  recorder.EndFrame(dt, Screen::Width(), Screen::Height());
  Application::ReapChildren();
  if (Application::QuitRequested() || QuitSignals::Pending()) return false;
  if (s.pacer) s.pacer->EndFrame(s.backends->Window()->Hidden());
  return true;
}

int GameRunner::End() {
  Session& s = *session;
  int status = s.status;
  const bool quit = s.quit || Application::QuitRequested();
  if (s.pacer) LogPacing(*s.pacer);
  // Kept however the session ended, Ctrl+C included: that may be the very bug to report.
  if (recorder.IsOpen()) {
    Input::State().SetFeedListener(nullptr);
    if (!recorder.Finish(s.frame) && status == 0) status = 1;
  }
  // Ended by a signal: nothing more is written, the files open so far are closed on return.
  if (QuitSignals::Pending()) {
    std::fprintf(stderr, "skyloom: stopped by signal %d\n", QuitSignals::Pending());
    ScrollingMessageController::SetEcho(nullptr);
    session.reset();
    return QuitSignals::ExitStatus();
  }
  if (status == 0 && !options.screenshot.empty() && s.windowed) {
    bool ok = false;
    ScreenCapture::CaptureScreenshot(options.screenshot, [&](bool done, const std::string&) { ok = done; });
    s.scene.RunFrame(options.FrameLength());  // the capture reads a finished frame
    ScreenCapture::Flush();
    ScreenCapture::DeliverResults();
    if (QuitSignals::Pending()) {
      status = QuitSignals::ExitStatus();
    } else if (!ok) {
      std::fprintf(stderr, "skyloom: could not write the screenshot '%s'\n", options.screenshot.c_str());
      status = 1;
    }
  }
  if (status == 0 && !options.dumpScene.empty() && !Dump(s.scene, options.dumpScene)) status = 1;
  if (QuitSignals::Pending()) status = QuitSignals::ExitStatus();
  ScrollingMessageController::SetEcho(nullptr);
  if (WebPage::Available()) {
    // The page keeps showing the last frame, so the scene and its window stay until the page
    // goes; only the screenshots still being read back are finished.
    ScreenCapture::Flush();
  } else {
    session.reset();
  }
  Persistence::Flush();
  // A page has no exit status to show: what tools wait for goes into the page instead, and a
  // player who quit sees that the game has ended rather than its last frame.
  if (WebPage::Available()) {
    if (options.frames) WebPage::SetTitle("skyloom: done");
    if (quit) WebPage::ShowFarewell("Thanks for playing");
  }
  return status;
}

bool GameRunner::Dump(Scene& scene, const std::string& file) {
  if (!WebPage::Available()) return SceneDump::WriteFile(scene, file);
  std::string text;
  return SceneDump::ToText(scene, text, file) && WebPage::ShowDump(file, text);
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
        if (!Dump(scene, c.name)) {
          std::fprintf(stderr, "skyloom: script line %d: cannot write '%s'\n", c.line, c.name.c_str());
          return false;
        }
        break;
      case ScenarioScript::Verb::Screenshot:
        if (!ScreenCapture::CaptureScreenshot(c.name)) DevLog::Write("Screenshot " + DevLog::Quoted(c.name) + " was not taken");
        break;
      case ScenarioScript::Verb::Dt: scriptDt = c.x; break;
      case ScenarioScript::Verb::Seed: break;  // taken before the first frame
      case ScenarioScript::Verb::Quit: quit = true; return true;
    }
  }
  return true;
}

}  // namespace sky
