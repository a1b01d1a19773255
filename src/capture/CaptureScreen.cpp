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
#include "platform/ui/Text.h"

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
  // An earlier path is used again (its next free name) when this call named none.
  if (screenCaptureFilePath.empty()) return;
  lastCapture = nextCapture++;
  PlaySounds();
  Time::SetTimeScale(1.f);
  HideMessagesForTheCapture();
  CaptureSafely();
}

struct CaptureScreen::Writing {
  std::uint64_t id;
  std::string path;
  bool settled = false;    // announced, one way or the other
  bool abandoned = false;  // given up on: a late file is not announced
  float waited = 0.f;      // real seconds since the request
};

Routine CaptureScreen::CaptureSafely() {
  // Taken now: a second request in this frame must not change what this one writes.
  const std::uint64_t id = lastCapture;
  // On the phone the engine takes the path relative to the persistent data folder.
  const std::string target = Application::Platform() == RuntimePlatform::Android
                                 ? Files::Join(Application::PersistentDataPath(), screenCaptureFilePath)
                                 : screenCaptureFilePath;
  co_await WaitEndOfFrame{};
  Time::SetTimeScale(0.f);
  std::shared_ptr<Writing> w = StartWriting(id, target);
  co_await NextFrame{};
  ShowMessagesAgain();
  while (!Settled(*w)) co_await NextFrame{};
  co_await NextFrame{};
}

void CaptureScreen::SaveToTemporaryFile() {
  const std::string cache = Application::TemporaryCachePath();
  lastCapture = nextCapture++;
  if (cache.empty()) {
    DevLog::Write("Screenshot: there is no cache folder to write it in");
    Announce(lastCapture, false, {});
    return;
  }
  fullPath = Files::Join(cache, filePrefix + "_" + TimeStamp(Clock::LocalNow()) + ".png");
  PlaySounds();
  Time::SetTimeScale(1.f);
  HideMessagesForTheCapture();
  CaptureSafelyToTemporaryFile();
}

Routine CaptureScreen::CaptureSafelyToTemporaryFile() {
  const std::uint64_t id = lastCapture;
  const std::string path = fullPath;
  co_await WaitEndOfFrame{};
  Time::SetTimeScale(0.f);
  // A fresh profile may have no cache folder yet.
  const std::string folder = Utf8Path::Parent(path);
  if (!Files::CreateDirectories(folder)) {
    ShowMessagesAgain();
    Announce(id, false, path);
    co_return;
  }
  // Read back at the end of this very frame; the PNG is encoded and written on the engine's
  // worker, and the result arrives at the start of a later frame.
  std::shared_ptr<Writing> w = StartWriting(id, path);
  // The read-back is taken after this point of the frame; the messages come back with the next.
  co_await NextFrame{};
  ShowMessagesAgain();
  while (!Settled(*w)) co_await NextFrame{};
  co_await NextFrame{};
}

std::shared_ptr<CaptureScreen::Writing> CaptureScreen::StartWriting(std::uint64_t id, const std::string& path) {
  auto w = std::make_shared<Writing>();
  w->id = id;
  w->path = path;
  Ref<CaptureScreen> self = this;
  const bool requested = ScreenCapture::CaptureScreenshot(
      path,
      [self, w](bool ok, const std::string& written) {
        if (w->abandoned) {
          DevLog::Write("Screenshot: " + DevLog::Quoted(written) + (ok ? " came" : " failed") +
                        " after the capture was given up");
          return;
        }
        w->settled = true;
        if (CaptureScreen* c = self.Get()) c->Announce(w->id, ok, written);
      },
      ScreenCapture::Naming::FirstFree);
  if (!requested) {
    w->settled = true;
    Announce(id, false, path);
  }
  return w;
}

bool CaptureScreen::Settled(Writing& w) {
  if (w.settled) return true;
  w.waited += Time::UnscaledDeltaTime();
  if (w.waited < shareWaitLimit) return false;
  // A file system that stalls must not hold the game paused with its menus away.
  w.abandoned = w.settled = true;
  DevLog::Write("Screenshot: " + DevLog::Quoted(w.path) + " was not written within " +
                TextFormat::General(shareWaitLimit) + " s; given up");
  Announce(w.id, false, w.path);
  return true;
}

void CaptureScreen::Announce(std::uint64_t id, bool ok, const std::string& path) {
  const std::uint64_t outer = announcedCapture;
  announcedCapture = id;
  if (ok) {
    // A second picture in the same second took the next free name.
    fullPath = path;
    PhotoTaken.Invoke();
  } else {
    if (!path.empty()) DevLog::Write("Screenshot: the capture " + DevLog::Quoted(path) + " could not be written");
    Tell("Screenshot failed: it could not be saved");
    CaptureFailed.Invoke();
  }
  announcedCapture = outer;
}

void CaptureScreen::HideMessagesForTheCapture() {
  TimedMessageController* t = timedMessage.Get();
  Text* text = t ? t->messageText.Get() : nullptr;
  if (!text) return;
  ++messagesHidden;
  text->GetObject()->SetActive(false);
}

void CaptureScreen::ShowMessagesAgain() {
  if (messagesHidden == 0) return;
  if (--messagesHidden > 0) return;  // another capture of this frame still reads back
  TimedMessageController* t = timedMessage.Get();
  Text* text = t ? t->messageText.Get() : nullptr;
  // Only a message that is still due comes back.
  if (text && t->messageCount > 0) text->GetObject()->SetActive(true);
}

std::string CaptureScreen::ShownPath(const std::string& path) {
  std::string home = Application::HomeFolder();
  if (home.empty() || home.front() != '/') return path;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (path.size() <= home.size() || path.compare(0, home.size(), home) != 0 || path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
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
  if (Application::Platform() == RuntimePlatform::WebPlayer) {
    // The page offered the capture as a download: a copy in the page's own storage would only
    // grow it, out of the player's reach, and its path means nothing outside the page.
    Tell("Screenshot downloaded as\n" + Utf8Path::FileName(path));
    return;
  }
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
  // Folder and name on lines of their own: a path has no spaces to wrap at, and whole it is wider
  // than the gap the side panels leave.
  const std::string shown = ShownPath(kept);
  Tell("Screenshot saved to\n" + Utf8Path::Parent(shown) + "\n" + Utf8Path::FileName(shown));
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
