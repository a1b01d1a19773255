#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/capture/CaptureBackend.h"
#include "platform/capture/RgbImage.h"

namespace sky {

// Screen read-back and the capture-to-file operation.
class ScreenCapture {
 public:
  // Called on the main thread once the file is written (ok) or could not be (logged too).
  // `path` is the file actually written, which differs from the one asked for under FirstFree.
  using Done = std::function<void(bool ok, const std::string& path)>;
  // Replace: the file at the path is replaced whole. FirstFree: an existing file is never
  // replaced; the picture takes "<name>_2.png", "<name>_3.png", ... instead.
  enum class Naming { Replace, FirstFree };

  // The screen's rectangle into `out`, 24-bit RGB, top row first. Read it after the frame is
  // drawn (an end-of-frame wait) to get the finished picture.
  static bool ReadPixels(int x, int y, int width, int height, RgbImage& out);
  static bool ReadScreen(RgbImage& out);  // the whole screen

  // At the end of this frame a read-back of the screen starts; a frame or two later its bytes
  // go to a worker thread that encodes and writes the PNG, so the file appears at a later frame
  // and still shows the frame of the request. The file appears complete or not at all, and only
  // as a regular file (a FIFO or device under that name is refused, or, with FirstFree, passed
  // over). In a browser page the PNG is made on the main thread instead and the file is also
  // offered as a download. Returns false (and logs) at once when the path is empty.
  static bool CaptureScreenshot(const std::string& path, Done done = nullptr, Naming naming = Naming::Replace);
  // Requests waiting for the end of the frame plus files being written.
  static int PendingCount();
  // Waits until every file asked for so far is written, at most `maxSeconds` for the worker,
  // and delivers the results that are in (tests, exit). False (and logged) when the worker was
  // still busy; its files then report at a later frame.
  static bool Flush(double maxSeconds = 5.0);
  // Waits, at most `maxSeconds`, until the worker has written every file it was given; their
  // results are delivered at the next frame as ever. False when it was still busy.
  static bool WaitForWrites(double maxSeconds);

  // Frame driver side (the CaptureSystem calls these).
  static void ProcessEndOfFrame();
  static void DeliverResults();

  // While held, the worker starts no file, as if the disk had stalled (tests).
  static void HoldWritesForTests(bool hold);

  static void SetBackend(CaptureBackend* backend);  // nullptr: the null backend
  static CaptureBackend& Backend();

 private:
  ScreenCapture() = delete;
};

}  // namespace sky
