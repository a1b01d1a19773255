#include "capture/CaptureScreen.h"

#include <filesystem>

#include "common/TextFormat.h"
#include "hud/TimedMessageController.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/Utf8Path.h"
#include "platform/audio/AudioSource.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/capture/ShareSheet.h"

namespace sky {

void CaptureScreen::Fields(FieldVisitor& v) {
  v("dialogueTitleForAndroid", dialogueTitleForAndroid);
  v("focusingSound", focusingSound);
  v("shutterReleaseSound", shutterReleaseSound);
  v("filePrefix", filePrefix);
  v("isSharing", isSharing);
  v("fullPath", fullPath);
  v("screenCaptureFilePath", screenCaptureFilePath);
  v("timedMessage", timedMessage);
  v("shareWaitLimit", shareWaitLimit);
  v("picturesSubfolder", picturesSubfolder);
  v("savedCopyPath", savedCopyPath);
}

std::string CaptureScreen::TimeStamp(const DateTime& t) { return TextFormat::Date(t, timeStampPattern); }

void CaptureScreen::PlaySounds() {
  AudioSource* source = GetObject()->GetComponent<AudioSource>();
  if (!source) return;
  // Both start in this frame and overlap.
  if (focusingSound) source->PlayOneShot(focusingSound);
  if (shutterReleaseSound) source->PlayOneShot(shutterReleaseSound);
}

void CaptureScreen::SaveToFile(const std::string& fd, const std::string& fn) {
  if (!fd.empty() && !fn.empty()) {
    const std::string data = Application::PersistentDataPath();
    if (data.empty()) {
      DevLog::Write("Screenshot: there is no data folder to keep it in");
      return;
    }
    const std::string folder = Files::Join(data, fd);
    if (!Files::CreateDirectories(folder)) return;
    const std::string name = TimeStamp(Clock::LocalNow()) + ".png";
    if (Application::Platform() == RuntimePlatform::Android) {
      screenCaptureFilePath = Files::Join(fd, name);
      fullPath = Files::Join(data, screenCaptureFilePath);
    } else {
      screenCaptureFilePath = Files::Join(folder, name);
      fullPath = screenCaptureFilePath;
    }
  }
  // An earlier path is written again when this call named none.
  if (screenCaptureFilePath.empty()) return;
  PlaySounds();
  Time::SetTimeScale(1.f);
  CaptureSafely();
}

Routine CaptureScreen::CaptureSafely() {
  co_await WaitEndOfFrame{};
  Time::SetTimeScale(0.f);
  // On the phone the engine takes the path relative to the persistent data folder.
  const std::string target = Application::Platform() == RuntimePlatform::Android
                                 ? Files::Join(Application::PersistentDataPath(), screenCaptureFilePath)
                                 : screenCaptureFilePath;
  ScreenCapture::CaptureScreenshot(target, nullptr, ScreenCapture::Naming::FirstFree);
  PhotoTaken.Invoke();
  co_await NextFrame{};
}

void CaptureScreen::SaveToTemporaryFile() {
  const std::string cache = Application::TemporaryCachePath();
  if (cache.empty()) {
    DevLog::Write("Screenshot: there is no cache folder to write it in");
    Tell("Screenshot failed: it could not be saved");
    CaptureFailed.Invoke();
    return;
  }
  fullPath = Files::Join(cache, filePrefix + "_" + TimeStamp(Clock::LocalNow()) + ".png");
  PlaySounds();
  Time::SetTimeScale(1.f);
  CaptureSafelyToTemporaryFile();
}

Routine CaptureScreen::CaptureSafelyToTemporaryFile() {
  co_await WaitEndOfFrame{};
  Time::SetTimeScale(0.f);
  const std::string path = fullPath;
  // A fresh profile may have no cache folder yet.
  const std::string folder = Utf8Path::Parent(path);
  if (!Files::CreateDirectories(folder)) {
    CaptureWritten(false, path);
    co_return;
  }
  // Read back at the end of this very frame; the PNG is encoded and written on the engine's
  // worker, and the result arrives at the start of a later frame.
  Ref<CaptureScreen> self = this;
  if (!ScreenCapture::CaptureScreenshot(
          path,
          [self](bool ok, const std::string& written) {
            if (CaptureScreen* c = self.Get()) c->CaptureWritten(ok, written);
          },
          ScreenCapture::Naming::FirstFree)) {
    CaptureWritten(false, path);
    co_return;
  }
  co_await NextFrame{};
}

void CaptureScreen::CaptureWritten(bool ok, const std::string& path) {
  if (ok) {
    // A second picture in the same second took the next free name.
    fullPath = path;
    PhotoTaken.Invoke();
    return;
  }
  DevLog::Write("Screenshot: the capture " + DevLog::Quoted(path) + " could not be written");
  Tell("Screenshot failed: it could not be saved");
  CaptureFailed.Invoke();
}

void CaptureScreen::ShareImage(const std::string& imgFilePath, bool wait, const std::string& subject,
                               const std::string& textdata, const std::string& link) {
  (void)wait;
  const std::string path = imgFilePath.empty() ? fullPath : imgFilePath;
  if (path.empty() || isSharing) return;
  isSharing = true;
  ShareFile(subject, textdata, link, false, path);
}

Routine CaptureScreen::ShareFile(std::string subject, std::string textdata, std::string link, bool wait,
                                 std::string imgFilePath) {
  (void)wait;
  // A file that never comes must not block every later share.
  float waited = 0.f;
  while (!Files::Exists(imgFilePath)) {
    if (waited >= shareWaitLimit) {
      DevLog::Write("Screenshot: " + DevLog::Quoted(imgFilePath) + " did not appear within " + TextFormat::General(shareWaitLimit) +
                    " s; nothing was shared");
      isSharing = false;
      co_return;
    }
    co_await NextFrame{};
    waited += Time::UnscaledDeltaTime();
  }
  if (Application::Platform() == RuntimePlatform::Android) {
    if (ShareSheet* sheet = ShareSheet::Current()) {
      ShareRequest request;
      request.chooserTitle = dialogueTitleForAndroid;
      request.filePath = imgFilePath;
      request.subject = subject;
      request.text = textdata + link;
      sheet->Share(request);
    } else {
      DevLog::Write("Screenshot: no share sheet to offer " + DevLog::Quoted(imgFilePath) + " to");
    }
  } else {
    KeepOnDesktop(imgFilePath, textdata + link);
  }
  isSharing = false;
  co_await NextFrame{};
}

void CaptureScreen::KeepOnDesktop(const std::string& path, const std::string& text) {
  Clipboard::SetText(text);
  savedCopyPath.clear();
  const std::string pictures = Application::PicturesFolder();
  std::string kept = path;
  if (pictures.empty()) {
    DevLog::Write("Screenshot: no pictures folder; the picture stays in " + DevLog::Quoted(path));
  } else {
    const std::string folder = Files::Join(pictures, picturesSubfolder);
    const std::string copy = Files::Join(folder, Utf8Path::FileName(path));
    if (Files::CreateDirectories(folder)) {
      // Never over an earlier picture: a clash takes the next free name.
      std::string written = Files::CopyToFreeName(path, copy, "_");
      if (!written.empty()) {
        savedCopyPath = written;
        kept = written;
      }
    }
  }
  // The path on a line of its own: it has no spaces to wrap at.
  Tell("Screenshot saved to\n" + kept);
}

void CaptureScreen::Tell(const std::string& message) {
  if (TimedMessageController* t = timedMessage.Get()) t->ShowTimedMessage(message, 5.f);
}

std::string CaptureScreen::LinkToTempHTML(const std::string& htmldata) {
  const std::string cache = Application::TemporaryCachePath();
  if (cache.empty()) {
    DevLog::Write("Screenshot: there is no cache folder for the HTML page");
    return {};
  }
  const std::string path = Files::Join(cache, filePrefix + "_" + TimeStamp(Clock::LocalNow()) + ".html");
  Files::WriteText(path, "<html><body>" + htmldata + "</body></html>");
  return path;
}

}  // namespace sky
