#pragma once
// A share object as the scene makes it (audio source, CaptureScreen, ScreenShotShare) on a
// scene that takes pictures at the end of its frames, with the folders, the clock, the platform
// and the share sheet all under the test's control.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture/CaptureScreen.h"
#include "capture/ScreenShotShare.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/NullCaptureBackend.h"
#include "platform/capture/RecordingShareSheet.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/capture/ShareSheet.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky::test {

inline const DateTime kShotTime{2024, 1, 2, 13, 45, 1};

class ShareFixture : public SceneFixture {
 protected:
  explicit ShareFixture(bool withShareComponent = true) {
    dir = UniqueTempDir("sky_share");
    Screen::SetSize(64, 48);
    scene->AddSystem(&captureSystem);
    ScreenCapture::SetBackend(&captureBackend);
    Audio::Reset();
    Audio::SetBackend(&audioOut);
    Application::SetTemporaryCachePath((dir / "cache").string());
    Application::SetPersistentDataPath((dir / "data").string());
    Application::SetPicturesFolder((dir / "pictures").string());
    Application::SetPlatformForTests(RuntimePlatform::Android);
    ShareSheet::SetCurrent(&sheet);
    Clock::SetFixedOffsetHours(0.0);
    Clock::SetFixedUtc(kShotTime);
    Clipboard::Clear();

    shareObject = scene->CreateObject("Share");
    shareObject->AddComponent<AudioSource>();
    capture = shareObject->AddComponent<CaptureScreen>();
    capture->dialogueTitleForAndroid = "Share via";
    capture->focusingSound = AudioClips::Add(AudioClip("focus", 1, 1000, std::vector<float>(100, 0.f)));
    capture->shutterReleaseSound = AudioClips::Add(AudioClip("shutter", 1, 1000, std::vector<float>(100, 0.f)));
    if (withShareComponent) AddShareComponent();
    capture->PhotoTaken.Add([this] { ++photos; });
    capture->CaptureFailed.Add([this] { ++failures; });
  }
  void AddShareComponent() {
    share = shareObject->AddComponent<ScreenShotShare>();
    share->title = "My sky";
    share->txtGooglePlay = "Store:";
    share->URLGooglePlay = "https://example.org/store";
    share->txtYoutubeChannel = "Videos:";
    share->URLYoutubeChannel = "https://example.org/videos";
  }
  ~ShareFixture() override {
    ScreenCapture::HoldWritesForTests(false);
    ScreenCapture::Flush();
    ScreenCapture::DeliverResults();
    scene.reset();
    ScreenCapture::SetBackend(nullptr);
    Screen::Reset();
    Audio::Reset();
    Audio::SetBackend(nullptr);
    Application::SetTemporaryCachePath("");
    Application::SetPersistentDataPath("");
    Application::SetPicturesFolder("");
    Application::SetPlatformForTests(std::nullopt);
    ShareSheet::SetCurrent(nullptr);
    Clock::SetFixedUtc(std::nullopt);
    Clock::SetFixedOffsetHours(std::nullopt);
    Clipboard::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Frames (a millisecond apart, so the writer can finish) until `done` or about five seconds.
  bool FramesUntil(const std::function<bool()>& done, float dt = 1.f / 60.f) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frames(1, dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const AudioPlay& p : audioOut.plays) names.push_back(p.clip);
    return names;
  }
  std::string CachePng(const std::string& stamp = "20240102134501") const {
    return (dir / "cache" / ("Skyloom_" + stamp + ".png")).string();
  }

  std::filesystem::path dir;
  CaptureSystem captureSystem;
  NullCaptureBackend captureBackend;
  NullAudioBackend audioOut;
  RecordingShareSheet sheet;
  Object* shareObject = nullptr;
  CaptureScreen* capture = nullptr;
  ScreenShotShare* share = nullptr;  // left out for tests of the capture alone
  int photos = 0;
  int failures = 0;
};

}  // namespace sky::test
