#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Screen.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/NullCaptureBackend.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/RecordingShareSheet.h"
#include "platform/capture/ScreenCapture.h"
#include "support/SceneFixture.h"
#include "support/WindowsPipe.h"

namespace sky {
namespace {

// The same size and seed give the same bytes on every platform, because the standard fixes the
// output of mt19937 and only the low byte of each draw is kept. Tests rely on this to rebuild a
// picture from its seed.
RgbImage Noise(int w, int h, unsigned seed) {
  RgbImage img;
  img.Resize(w, h);
  std::mt19937 rng(seed);
  for (auto& p : img.pixels) p = static_cast<std::uint8_t>(rng());
  return img;
}

// Binary mode keeps Windows from translating line endings inside the PNG. A file that cannot be
// opened yields an empty vector, so the decode that follows fails instead of the read.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CapturePng, EncodeThenDecodeGivesTheSamePixels) {
  struct Case {
    int w, h;
  };
  // The sizes run from a single pixel to rows of 9 and 3003 bytes, which are not multiples of
  // four, so a mix-up over row padding would change the pixels that come back.
  for (const Case& c : std::vector<Case>{{1, 1}, {3, 7}, {640, 360}, {1001, 3}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The seed follows from the size, so a failing case repeats exactly: 3x7 gives 3 * 31 + 7 =
    // 100.
    RgbImage img = Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h));
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(PngCodec::Encode(img, png));
    // A PNG opens with an eight-byte signature whose second byte is 'P'. The assertion on the size
    // also keeps that index in bounds.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    RgbImage back;
    ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), back));
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(back.height, c.h);
    EXPECT_EQ(back.pixels, img.pixels);
  }
}

TEST(CapturePng, BadInputFailsWithAReason) {
  RgbImage empty;
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_FALSE(PngCodec::Encode(empty, png, &error));
  EXPECT_FALSE(error.empty());
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  RgbImage out;
  EXPECT_FALSE(PngCodec::Decode(junk, sizeof junk, out, &error));
  // No data at all has to come back as a plain failure, without the null pointer being read.
  EXPECT_FALSE(PngCodec::Decode(nullptr, 0, out, &error));
  // A truncated PNG is refused, not read past its end.
  RgbImage img = Noise(64, 64, 1);
  ASSERT_TRUE(PngCodec::Encode(img, png));
  EXPECT_FALSE(PngCodec::Decode(png.data(), png.size() / 2, out, &error));
}

// Runs captures against a 96 x 64 screen whose pixels the test chooses. The backend and system are
// members, so they live as long as the test body that uses them.
class CaptureToFile : public test::SceneFixture {
 protected:
  CaptureToFile() {
    Screen::SetSize(96, 64);
    ScreenCapture::SetBackend(&backend);
    scene->AddSystem(&system);
    folder = test::UniqueTempDir("sky_capture");
    std::filesystem::create_directories(folder);
  }
  // Flush goes first so that files still being written are finished before the backend is taken
  // away and the folder is deleted. Screen::Reset also undoes the larger size that one test sets.
  ~CaptureToFile() override {
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    Screen::Reset();
    std::filesystem::remove_all(folder);
  }
  // A capture to a path that is not a regular file fails at once, through its callback.
  void ExpectRefused(const std::string& path) {
    // Both flags start at the opposite of what is expected, so the checks pass only if the
    // callback really ran and reported a failure.
    bool called = false, ok = true;
    ScreenCapture::CaptureScreenshot(path, [&](bool r, const std::string&) {
      called = true;
      ok = r;
    });
    Frames(1);
    EXPECT_TRUE(ScreenCapture::Flush());
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(DevLog::Contains("not a regular file"));
    // Clearing the log matters because callers run this helper in a loop: a line left by one path
    // would satisfy the check for the next.
    DevLog::Clear();
  }
  // A regular file already there is replaced whole.
  void ExpectOldFileReplaced() {
    std::string path = (folder / "old.png").string();
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // the capture starts. Its text is no PNG, so the decode below succeeds only if the picture
    // took its place from the first byte.
    std::ofstream(path) << std::string(100000, 'x');
    bool ok = false;
    ScreenCapture::CaptureScreenshot(path, [&](bool r, const std::string&) { ok = r; });
    Frames(1);
    ScreenCapture::Flush();
    EXPECT_TRUE(ok);
    std::vector<std::uint8_t> bytes = ReadFile(path);
    RgbImage back;
    EXPECT_TRUE(PngCodec::Decode(bytes.data(), bytes.size(), back));
  }
  NullCaptureBackend backend;
  CaptureSystem system;
  std::filesystem::path folder;
};

TEST_F(CaptureToFile, FrameIsReadAtTheEndOfTheFrameAndWrittenLater) {
  RgbImage picture = Noise(96, 64, 9);
  backend.SetFrame(picture);
  std::string path = (folder / "shot.png").string();
  std::vector<std::pair<bool, std::string>> reports;
  ASSERT_TRUE(
      ScreenCapture::CaptureScreenshot(path, [&](bool ok, const std::string& p) { reports.emplace_back(ok, p); }));
  // A request counts as pending from the moment it is made, before any frame has read its pixels,
  // until its result has been reported.
  EXPECT_EQ(ScreenCapture::PendingCount(), 1);
  backend.SetFrame(Noise(96, 64, 10));  // what is on screen when the frame ends counts
  // Seed 10 rebuilds the second picture. Had the pixels been read when the capture was requested,
  // the file would hold the seed 9 picture and the last comparison would fail.
  RgbImage shown = Noise(96, 64, 10);
  Frames(1);
  ScreenCapture::Flush();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].first);
  EXPECT_EQ(reports[0].second, path);
  std::vector<std::uint8_t> bytes = ReadFile(path);
  RgbImage back;
  ASSERT_TRUE(PngCodec::Decode(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.width, 96);
  EXPECT_EQ(back.height, 64);
  EXPECT_EQ(back.pixels, shown.pixels);
  EXPECT_EQ(ScreenCapture::PendingCount(), 0);
}

TEST_F(CaptureToFile, ResultsArriveThroughTheFrameWithoutWaiting) {
  std::string path = (folder / "later.png").string();
  bool done = false;
  // Flush is left out on purpose here, as frames alone must deliver the report. Because done takes
  // the value of ok, a failed write also leaves the loop running to its bound of 5000 rounds, at
  // least five seconds, and then fails the test.
  ScreenCapture::CaptureScreenshot(path, [&](bool ok, const std::string&) { done = ok; });
  // The worker writes on its own time; frames go on meanwhile and pick the result up.
  for (int i = 0; i < 5000 && !done; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(done);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(CaptureToFile, UnwritablePathIsReportedAndLogged) {
  // The parent folder does not exist and the capture must not create it, so the failure arises
  // when the file is written and arrives through the callback.
  std::string path = (folder / "no such folder" / "shot.png").string();
  bool called = false, ok = true;
  ScreenCapture::CaptureScreenshot(path, [&](bool r, const std::string&) {
    called = true;
    ok = r;
  });
  Frames(1);
  ScreenCapture::Flush();
  EXPECT_TRUE(called);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(DevLog::Contains("could not write"));
  EXPECT_FALSE(std::filesystem::exists(path));
  // An empty path is refused at once.
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot(""));
}

#if defined(__unix__) || defined(__APPLE__)
// Opening a FIFO for writing waits for a reader, and a reader would be fed a PNG: both are
// refused at once, with or without a reader on the other end.
TEST_F(CaptureToFile, OnlyRegularFilesAreWritten) {
  std::string fifo = (folder / "pipe.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    bool reader;
  };
  for (const Case& c : std::vector<Case>{
           {"FIFO, no reader", fifo, false}, {"FIFO with a reader", fifo, true}, {"folder", folder.string(), false}}) {
    SCOPED_TRACE(c.name);
    // O_NONBLOCK lets the read end open at once although nobody is writing; a plain open would
    // block the test here. A value of -1 marks the cases without a reader.
    int reader = c.reader ? ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    ExpectRefused(c.path);
    if (reader >= 0) {
      char byte;
      // With no writer left read returns 0, and with a writer but no data it returns -1, so only a
      // byte that got through makes the result positive.
      EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reaches the reader";
      ::close(reader);
    }
  }
  ExpectOldFileReplaced();
}
#elif defined(_WIN32)
// A named pipe and a folder under the name are refused at once; a regular file is replaced.
TEST_F(CaptureToFile, OnlyRegularFilesAreWritten) {
  test::WindowsPipe pipe;
  ASSERT_TRUE(pipe.Ok());
  for (const std::string& path : {pipe.Path(), folder.string()}) {
    SCOPED_TRACE(path);
    ExpectRefused(path);
  }
  EXPECT_EQ(pipe.Pending(), 0u) << "nothing reaches the pipe";
  ExpectOldFileReplaced();
}
#endif

// Flush gives up after its bound while the worker is still busy, and the file reports later.
TEST_F(CaptureToFile, FlushWaitsNoLongerThanItsBound) {
  // The screen has to match the picture handed to the backend: 4096 * 4096 * 3 is about 50 MB of
  // pixels, enough to keep the worker busy past the first Flush.
  Screen::SetSize(4096, 4096);
  backend.SetFrame(Noise(4096, 4096, 4));  // noise encodes slowly
  std::string path = (folder / "big.png").string();
  bool called = false;
  ScreenCapture::CaptureScreenshot(path, [&](bool, const std::string&) { called = true; });
  Frames(1);
  // A bound of zero seconds gives up immediately. The request stays pending and its callback
  // unused, and the second Flush, with a generous bound, delivers it.
  EXPECT_FALSE(ScreenCapture::Flush(0.0));
  EXPECT_TRUE(DevLog::Contains("still being written"));
  EXPECT_GE(ScreenCapture::PendingCount(), 1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(ScreenCapture::Flush(120.0));
  EXPECT_TRUE(called);
  EXPECT_EQ(ScreenCapture::PendingCount(), 0);
}

TEST_F(CaptureToFile, ReadPixelsKeepsToTheScreen) {
  RgbImage out;
  EXPECT_TRUE(ScreenCapture::ReadScreen(out));
  EXPECT_EQ(out.width, 96);
  EXPECT_EQ(out.height, 64);
  EXPECT_EQ(out.pixels.size(), 96u * 64u * 3u);
  // Starting at x = 10 with a width of 96 would reach 106 on a screen 96 wide. Such a rectangle is
  // refused rather than clipped, and so is one of zero width.
  EXPECT_FALSE(ScreenCapture::ReadPixels(10, 10, 96, 64, out));
  EXPECT_FALSE(ScreenCapture::ReadPixels(0, 0, 0, 10, out));
  EXPECT_TRUE(DevLog::Contains("not inside"));
  // A sub-rectangle from the bottom-left: the picture's bottom row is its last row.
  RgbImage picture = Noise(96, 64, 3);
  backend.SetFrame(picture);
  ASSERT_TRUE(ScreenCapture::ReadPixels(5, 0, 10, 1, out));
  // Row y = 0 of the screen is row 63 of the 64 in the picture, which is stored from the top down.
  // Column 9 of the result comes from 5 + 9 = 14.
  EXPECT_EQ(out.At(0, 0)[0], picture.At(5, 63)[0]);
  EXPECT_EQ(out.At(9, 0)[2], picture.At(14, 63)[2]);
}

TEST(CaptureShareSheet, DesktopHasNoneAndTheDoubleRecords) {
  EXPECT_EQ(ShareSheet::Current(), nullptr);
  RecordingShareSheet sheet;
  ShareSheet::SetCurrent(&sheet);
  ShareSheet::Current()->Share({"Share with", "Skyloom", "text", "/tmp/a.png"});
  // The sheet is a local object, so it is unregistered before it goes out of scope; this also
  // restores the null state checked at the start.
  ShareSheet::SetCurrent(nullptr);
  ASSERT_EQ(sheet.requests.size(), 1u);
  EXPECT_EQ(sheet.requests[0].chooserTitle, "Share with");
  EXPECT_EQ(sheet.requests[0].filePath, "/tmp/a.png");
}

}  // namespace
}  // namespace sky
