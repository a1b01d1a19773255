#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Hook.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

namespace sky {

class TimedMessageController;

// Turns the rendered screen into PNG files named by the local time stamp and offers a file to
// the share sheet. Every capture leaves game time at 0; the listeners of PhotoTaken (or of
// CaptureFailed) put it back.
class CaptureScreen : public Component {
  SKY_COMPONENT(CaptureScreen)
 public:
  static constexpr const char* timeStampPattern = "yyyyMMddHHmmss";

  std::string dialogueTitleForAndroid;  // the share chooser's title
  Ref<AudioClip> focusingSound;         // both play on this object's audio source, if any
  Ref<AudioClip> shutterReleaseSound;
  std::string filePrefix = "Skyloom";  // temporary files: <cache>/<prefix>_<stamp>.png
  Hook<> PhotoTaken;                   // once per capture, on the first frame boundary after the file is complete
  bool isSharing = false;
  std::string fullPath;               // absolute path of the last capture; empty: none yet
  std::string screenCaptureFilePath;  // what the persistent capture hands the engine

  // A temporary capture that could not be written reports here instead of PhotoTaken.
  Hook<> CaptureFailed;
  // Where "saved" and "failed" notes are shown to the player; may stay empty.
  Ref<TimedMessageController> timedMessage;
  float shareWaitLimit = 10.f;                // real seconds a share waits for its file before giving up
  std::string picturesSubfolder = "Skyloom";  // desktop: the copy goes to <pictures>/<this>
  std::string savedCopyPath;                  // desktop: the copy of the last share; empty: none

  void Fields(FieldVisitor& v) override;

  // A capture into <persistent data>/<fd>/<stamp>.png; fn must be given but does not name the
  // file. With either missing and no earlier capture, nothing at all happens.
  void SaveToFile(const std::string& fd, const std::string& fn);
  void SaveToTemporaryFile();
  // imgFilePath empty: the last capture. Dropped while another share is under way. `wait` has
  // no effect. The text shared is textdata immediately followed by link.
  void ShareImage(const std::string& imgFilePath, bool wait, const std::string& subject, const std::string& textdata,
                  const std::string& link);
  // Writes "<html><body>" + htmldata + "</body></html>" to <cache>/<prefix>_<stamp>.html.
  std::string LinkToTempHTML(const std::string& htmldata);

  static std::string TimeStamp(const DateTime& t);
  // The path as the note on screen shows it: "~/..." for one in a POSIX home folder; on Windows,
  // where "~" names no folder, the whole path a player can type into Explorer.
  static std::string ShownPath(const std::string& path);

  // Each capture has a number: LastCapture is the one the latest SaveToFile or SaveToTemporaryFile
  // started, AnnouncedCapture the one PhotoTaken or CaptureFailed is running for (0 otherwise), so
  // a listener can tell its own picture from another taken meanwhile. While the hook runs,
  // fullPath is that capture's file.
  std::uint64_t LastCapture() const { return lastCapture; }
  std::uint64_t AnnouncedCapture() const { return announcedCapture; }

 private:
  struct Writing;  // one capture's file on its way to the disk

  void PlaySounds();
  Routine CaptureSafely();
  Routine CaptureSafelyToTemporaryFile();
  // Hands the frame's pixels to the writer; the result is announced when the file is in, or as
  // a failure once shareWaitLimit real seconds went by without it.
  std::shared_ptr<Writing> StartWriting(std::uint64_t id, const std::string& path);
  bool Settled(Writing& w);  // called once a frame until it says so
  void Announce(std::uint64_t id, bool ok, const std::string& path);
  // Timed messages stay out of the picture, as the menus do.
  void HideMessagesForTheCapture();
  void ShowMessagesAgain();
  Routine ShareFile(std::string subject, std::string textdata, std::string link, bool wait, std::string imgFilePath);
  // The desktop has no share sheet: the picture goes to the pictures folder (in a page: the
  // download the page offered) and the text to the clipboard.
  void KeepOnDesktop(const std::string& path, const std::string& text);
  void Tell(const std::string& message);

  std::uint64_t nextCapture = 1;       // the number the next capture gets
  std::uint64_t lastCapture = 0;       // see LastCapture
  std::uint64_t announcedCapture = 0;  // see AnnouncedCapture
  int messagesHidden = 0;              // captures between their request and their read-back
};

}  // namespace sky
