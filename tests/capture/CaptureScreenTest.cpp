/*
 * Drives a capture component frame by frame against a replaceable capture backend and a recording
 * share sheet, then checks the files, sounds, time scale and messages that result. A test requests
 * a picture, pumps frames until the photo or failure count moves, and only then relies on the
 * finished file, because writing ends some time after the request. Sharing works the same way,
 * with isSharing as the signal to wait on. The expected file names carry the stamp 20240102134501,
 * so they rest on a clock that stands at that second. The platform set through Application decides
 * between the share sheet, a desktop copy and a page download.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hud/TimedMessageController.h"
#include "platform/DevLog.h"
#include "platform/Time.h"
#include "platform/capture/PngCodec.h"
#include "platform/ui/Text.h"
#include "support/Env.h"
#include "support/FullDisk.h"
#include "support/Paths.h"
#include "support/ShareFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps newline translation from altering PNG bytes. A file that cannot be opened
// gives an empty string, not an error, so DecodeFile then hands the decoder zero bytes.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool DecodeFile(const std::string& path, RgbImage& image) {
  const std::string bytes = Slurp(path);
  return PngCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image);
}

// Relies on Resize leaving a buffer whose length is a multiple of three, because each step writes
// three bytes.
RgbImage Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbImage image;
  image.Resize(w, h);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = b;
  }
  return image;
}

class CaptureScreenTest : public test::ShareFixture {
 protected:
  CaptureScreenTest() : ShareFixture(false) {}
  // A message widget for the player-facing notes.
  Text* AddMessages() {
    // The controller sits on the parent and the text on a child, so the text's object can be
    // switched off while the controller's stays active.
    Object* o = scene->CreateObject("Messages");
    Text* t = scene->CreateObject("Message", o)->AddComponent<Text>();
    auto* m = o->AddComponent<TimedMessageController>();
    m->messageText = t;
    capture->timedMessage = m;
    return t;
  }
};

TEST_F(CaptureScreenTest, TimeStampIsFourteenDigitsOfTheLocalTime) {
  struct Case {
    DateTime t;
    const char* expected;
  };
  // Each field is padded to a fixed width: {2030, 7, 9, 0, 0, 0} becomes 2030 07 09 00 00 00 run
  // together, with midnight's zeros kept.
  const Case cases[] = {
      {{2024, 1, 2, 13, 45, 1}, "20240102134501"},
      {{1999, 12, 31, 23, 59, 59}, "19991231235959"},
      {{2030, 7, 9, 0, 0, 0}, "20300709000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CaptureScreen::TimeStamp(c.t), c.expected);
  }
}

TEST_F(CaptureScreenTest, FilesAreNamedAfterTheirFolderPrefixAndTimeStamp) {
  const std::string cache = (dir / "cache").string(), data = (dir / "data").string();
  struct Case {
    const char* name;
    RuntimePlatform platform;
    bool persistent;
    std::string handed;  // what the engine gets (persistent captures)
    std::string full;
  };
  const Case cases[] = {
      {"temporary", RuntimePlatform::LinuxPlayer, false, "", cache + "/Skyloom_20240102134501.png"},
      {"temporary on the phone", RuntimePlatform::Android, false, "", cache + "/Skyloom_20240102134501.png"},
      {"persistent on the desktop", RuntimePlatform::LinuxPlayer, true, data + "/shots/20240102134501.png",
       data + "/shots/20240102134501.png"},
      {"persistent on the phone: relative for the engine", RuntimePlatform::Android, true, "shots/20240102134501.png",
       data + "/shots/20240102134501.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::SetPlatformForTests(c.platform);
    // Cleared so that the path compared below comes from this case's call and not from the case
    // before.
    capture->screenCaptureFilePath.clear();
    if (c.persistent) {
      // The second argument must not be empty for a capture to start, yet it does not name the
      // file: the expected name is the folder plus the time stamp.
      capture->SaveToFile("shots", "ignored.png");
      EXPECT_PRED2(test::SamePath, capture->screenCaptureFilePath, c.handed);
      EXPECT_TRUE(fs::is_directory(dir / "data" / "shots"));
    } else {
      capture->SaveToTemporaryFile();
    }
    // Read straight after the request, before any frame runs. Both temporary cases therefore
    // expect the same plain name, while the test of several captures in one second reads fullPath
    // after the photo and expects a suffix.
    EXPECT_PRED2(test::SamePath, capture->fullPath, c.full);
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(c.full); }));
  }
  capture->filePrefix = "Sky";
  const std::string html = capture->LinkToTempHTML("<a href=\"x\">x</a>");
  EXPECT_PRED2(test::SamePath, html, cache + "/Sky_20240102134501.html");
  EXPECT_EQ(Slurp(html), "<html><body><a href=\"x\">x</a></body></html>");
}

TEST_F(CaptureScreenTest, TemporaryCaptureIsACompletePngWhenPhotoTakenRuns) {
  captureBackend.SetFrame(Solid(64, 48, 200, 40, 10));
  RgbImage seen;
  bool decoded = false;
  // Decodes inside the callback and not after the wait, since a file finished a frame too late
  // would still pass a check made afterwards.
  capture->PhotoTaken.Add([&] { decoded = DecodeFile(capture->fullPath, seen); });
  // Starts at 0.5 so that both later values, 1 in the frame of the request and 0 after it, can
  // only come from the capture.
  Time::SetTimeScale(0.5f);
  capture->SaveToTemporaryFile();
  EXPECT_EQ(Time::TimeScale(), 1.f) << "the frame of the request runs";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"focus", "shutter"}));
  Frames(1);
  EXPECT_EQ(Time::TimeScale(), 0.f) << "held once the picture is taken";
  // Waits for more than zero, not for exactly one, so that a double announcement fails the count
  // below. The five extra frames further down catch a late repeat.
  ASSERT_TRUE(FramesUntil([&] { return photos > 0; }));
  EXPECT_EQ(photos, 1);
  ASSERT_TRUE(decoded) << "the file is complete when the hook runs";
  EXPECT_EQ(seen.width, 64);
  EXPECT_EQ(seen.height, 48);
  EXPECT_EQ(seen.pixels, Solid(64, 48, 200, 40, 10).pixels);
  Frames(5);
  EXPECT_EQ(photos, 1);
  EXPECT_EQ(Time::TimeScale(), 0.f) << "the component never sets it back";
}

TEST_F(CaptureScreenTest, CapturesInOneSecondEachKeepTheirPictureUnderTheNextFreeName) {
  using Rgb = std::array<std::uint8_t, 3>;
  // A time stamp cannot tell captures of the same second apart, so a taken name gets a suffix that
  // starts at _2. The colours differ so that a picture stored under the wrong name shows up in its
  // pixels.
  const std::pair<Rgb, std::string> shots[] = {{{255, 0, 0}, CachePng()},
                                                {{0, 0, 255}, CachePng("20240102134501_2")},
                                                {{0, 255, 0}, CachePng("20240102134501_3")}};
  int n = 0;
  for (const auto& [colour, expected] : shots) {
    captureBackend.SetFrame(Solid(64, 48, colour[0], colour[1], colour[2]));
    capture->SaveToTemporaryFile();
    ++n;
    ASSERT_TRUE(FramesUntil([&] { return photos == n; }));
    EXPECT_PRED2(test::SamePath, capture->fullPath, expected);
  }
  // Decoded only after the last capture, because an overwrite would spoil an earlier picture after
  // its own turn in the first loop had passed.
  for (const auto& [colour, path] : shots) {
    SCOPED_TRACE(path);
    RgbImage image;
    ASSERT_TRUE(DecodeFile(path, image));
    EXPECT_EQ(image.pixels, Solid(64, 48, colour[0], colour[1], colour[2]).pixels);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache"), fs::directory_iterator{}), 3)
      << "no temporary file is left beside them";
}

TEST_F(CaptureScreenTest, PersistentCaptureWithAMissingPartDoesNothingAtAll) {
  const std::pair<const char*, const char*> cases[] = {{"", "name"}, {"shots", ""}, {"", ""}};
  for (const auto& [fd, fn] : cases) {
    SCOPED_TRACE(std::string(fd) + "|" + fn);
    // 0.25 is neither the 1 nor the 0 that a capture sets, so finding it unchanged shows that none
    // began.
    Time::SetTimeScale(0.25f);
    capture->SaveToFile(fd, fn);
    Frames(3);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Time::TimeScale(), 0.25f);
    EXPECT_EQ(photos, 0);
    EXPECT_EQ(capture->fullPath, "");
    EXPECT_FALSE(fs::exists(dir / "data"));
  }
  // Once a path is known, a call without one captures to it again.
  capture->SaveToFile("shots", "x");
  const std::string path = capture->fullPath;
  ASSERT_TRUE(FramesUntil([&] { return photos == 1 && fs::exists(path); }));
  // Removed so that the file can exist again only through a second write to the same path.
  fs::remove(path);
  capture->SaveToFile("", "");
  EXPECT_TRUE(FramesUntil([&] { return photos == 2 && fs::exists(path); }));
}

// The persistent capture announces its picture once the file is written, and a failure as one.
TEST_F(CaptureScreenTest, PersistentCaptureAnnouncesOnlyAWrittenFile) {
  bool complete = false;
  capture->PhotoTaken.Add([&] {
    RgbImage image;
    complete = DecodeFile(capture->fullPath, image);
  });
  // Holding the writer stretches the gap between a requested picture and a written one, so three
  // frames can pass in which an early announcement would be noticed.
  ScreenCapture::HoldWritesForTests(true);
  capture->SaveToFile("shots", "x");
  Frames(3);
  EXPECT_EQ(photos, 0) << "the file is not written yet";
  ScreenCapture::HoldWritesForTests(false);
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  EXPECT_TRUE(complete);
  EXPECT_EQ(failures, 0);
#ifdef SKY_TEST_FULL_DISK
  {
    // The block limits the full disk's lifetime to this one capture. The earlier photo has already
    // been counted, so the total must stay at 1 while failures goes from 0 to 1.
    test::FullDisk full;
    capture->SaveToFile("shots", "x");
    ASSERT_TRUE(FramesUntil([&] { return failures == 1; }));
  }
  EXPECT_EQ(photos, 1) << "a picture that could not be written is no photo";
#endif
}

// The "saved" note of an earlier picture is not in the next one, and comes back after it.
TEST_F(CaptureScreenTest, TimedMessagesStayOutOfThePicture) {
  // Notes whether the watched object is active at the moment the frame is read, then hands over to
  // the base class so that the capture carries on as usual.
  struct Watching : NullCaptureBackend {
    Object* watched = nullptr;
    std::vector<bool> shownAtRead;
    std::uint32_t StartRead(int x, int y, int w, int h) override {
      shownAtRead.push_back(watched->ActiveSelf());
      return NullCaptureBackend::StartRead(x, y, w, h);
    }
  } backend;
  Text* message = AddMessages();
  backend.watched = message->GetObject();
  ScreenCapture::SetBackend(&backend);
  // The message has to be still due when the photo is in, because the last check expects it to be
  // visible again.
  capture->timedMessage->ShowTimedMessage("Screenshot saved to\nsomewhere", 5.f);
  Frames(1);
  ASSERT_TRUE(message->GetObject()->ActiveSelf());
  capture->SaveToTemporaryFile();
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  // Comparing the whole list checks two things: the message was hidden at the read, and there was
  // exactly one read.
  EXPECT_EQ(backend.shownAtRead, (std::vector<bool>{false}));
  EXPECT_TRUE(message->GetObject()->ActiveSelf()) << "a message still due is back";
  // The local backend ends with this function, so ScreenCapture is pointed back at the fixture's
  // one here.
  ScreenCapture::SetBackend(&captureBackend);
}

// A POSIX home folder shows as "~"; a Windows one, where "~" names no folder, is shown whole.
TEST(CaptureScreenPath, APosixHomeShowsAsATildeAndAWindowsOneInFull) {
  const char* variable = test::kHomeVariable;
  const char* old = std::getenv(variable);
  // Copied before the loop changes the variable, since that may invalidate the pointer from
  // getenv. Afterwards old is only tested for null, which tells an unset variable from an empty
  // one.
  const std::string saved = old ? old : "";
  // The home must match up to a separator: /home/pq/a.png begins with /home/p but does not lie
  // inside it, so it stays whole. The home folder itself, with nothing after it, is not shortened
  // either, and a trailing slash on the home makes no difference.
  const struct {
    const char* home;
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/p", "/home/p/Pictures/Skyloom/a.png", "~/Pictures/Skyloom/a.png"},
      {"/home/p/", "/home/p/Pictures/Skyloom/a.png", "~/Pictures/Skyloom/a.png"},
      {"/home/p", "/home/pq/a.png", "/home/pq/a.png"},
      {"/home/p", "/home/p", "/home/p"},
      {"/home/p", "/tmp/a.png", "/tmp/a.png"},
      {"C:\\Users\\p", "C:\\Users\\p\\Pictures\\Skyloom\\a.png", "C:\\Users\\p\\Pictures\\Skyloom\\a.png"},
      {"C:\\Users\\p\\", "C:\\Users\\p\\Pictures\\a.png", "C:\\Users\\p\\Pictures\\a.png"},
      {"\\\\server\\home\\p", "\\\\server\\home\\p\\a.png", "\\\\server\\home\\p\\a.png"},
  };
  for (const auto& c : cases) {
    test::SetEnv(variable, c.home);
    EXPECT_EQ(CaptureScreen::ShownPath(c.path), c.shown) << c.home << " " << c.path;
  }
  if (old)
    test::SetEnv(variable, saved.c_str());
  else
    test::UnsetEnv(variable);
}

TEST_F(CaptureScreenTest, ShareImageIsDroppedWithoutAPathAndWhileAShareRuns) {
  capture->ShareImage("", false, "s", "t", "l");
  EXPECT_FALSE(capture->isSharing) << "no capture yet";
  Frames(2);
  EXPECT_TRUE(sheet.requests.empty());

  // The file for a is left out at first, which keeps A's share open while B's request arrives.
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  capture->ShareImage(a, false, "subject A", "text A", "");
  EXPECT_TRUE(capture->isSharing);
  std::ofstream(b) << "b";
  capture->ShareImage(b, false, "subject B", "text B", "");  // dropped, though b exists
  Frames(3);
  EXPECT_TRUE(sheet.requests.empty()) << "A waits for its file";
  std::ofstream(a) << "a";
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  // One request, carrying A's path, shows that B was discarded and not queued for later.
  ASSERT_EQ(sheet.requests.size(), 1u);
  EXPECT_EQ(sheet.requests[0].filePath, a);
  EXPECT_EQ(sheet.requests[0].subject, "subject A");
}

TEST_F(CaptureScreenTest, OnThePhoneTheRequestCarriesTitleFileSubjectAndTextThenLink) {
  const std::string file = (dir / "pic.png").string();
  std::ofstream(file) << "png";
  // Text and link are joined with nothing added between them: the empty line in the result comes
  // from the two newlines that open the link argument.
  capture->ShareImage(file, true, "Subject", "2024/01/02-13:45", "\n\nStore: https://example.org/store");
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  ASSERT_EQ(sheet.requests.size(), 1u);
  const ShareRequest& r = sheet.requests[0];
  EXPECT_EQ(r.chooserTitle, "Share via");
  EXPECT_EQ(r.filePath, file);
  EXPECT_EQ(r.subject, "Subject");
  EXPECT_EQ(r.text, "2024/01/02-13:45\n\nStore: https://example.org/store");
}

TEST_F(CaptureScreenTest, OnTheDesktopThePictureIsCopiedAndTheTextGoesToTheClipboard) {
  // A home elsewhere, so the message shows the whole path (Windows keeps its temp in the profile).
  const test::ScopedEnv home(test::kHomeVariable, "/no-such-home");
  Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
  Text* message = AddMessages();
  capture->SaveToTemporaryFile();
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  // With an empty path the share uses the last capture, which is why the copy is compared with
  // fullPath below.
  capture->ShareImage("", true, "Subject", "date", "\n\nlinks");
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  EXPECT_TRUE(sheet.requests.empty()) << "nothing is shared on the desktop";
  const fs::path copy = dir / "pictures" / "Skyloom" / "Skyloom_20240102134501.png";
  EXPECT_EQ(capture->savedCopyPath, copy.string());
  // Slurp gives an empty string for a missing file, so the exists check that follows keeps two
  // missing files from passing as equal.
  EXPECT_EQ(Slurp(copy.string()), Slurp(capture->fullPath));
  EXPECT_TRUE(fs::exists(capture->fullPath)) << "the temporary capture stays";
  EXPECT_EQ(Clipboard::LastText(), "date\n\nlinks");
  EXPECT_EQ(message->text, "Screenshot saved to\n" + copy.parent_path().string() + "\nSkyloom_20240102134501.png");
}

TEST_F(CaptureScreenTest, InAPageThePictureIsTheDownloadAndNoCopyIsKept) {
  Application::SetPlatformForTests(RuntimePlatform::WebPlayer);
  Text* message = AddMessages();
  capture->SaveToTemporaryFile();
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  capture->ShareImage("", true, "Subject", "date", "\n\nlinks");
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  EXPECT_TRUE(sheet.requests.empty()) << "nothing is shared in a page";
  EXPECT_EQ(capture->savedCopyPath, "");
  EXPECT_FALSE(fs::exists(dir / "pictures")) << "the page's storage keeps no copy";
  EXPECT_EQ(Clipboard::LastText(), "date\n\nlinks");
  // Names the file alone, without the folder line that the desktop message has.
  EXPECT_EQ(message->text, "Screenshot downloaded as\nSkyloom_20240102134501.png");
}

TEST_F(CaptureScreenTest, DesktopWithAnUnusablePicturesFolderStillSaysWhereThePictureIs) {
  const test::ScopedEnv home(test::kHomeVariable, "/no-such-home");
  Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
  // A plain file in the folder's place makes it impossible to create anything beneath it, so the
  // copy fails.
  std::ofstream((dir / "pictures").string()) << "a file, not a folder";
  Text* message = AddMessages();
  capture->SaveToTemporaryFile();
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  capture->ShareImage("", true, "", "date", "");
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  EXPECT_EQ(capture->savedCopyPath, "");
  // With no copy made, the message falls back to the folder and name of the temporary capture.
  EXPECT_EQ(message->text, "Screenshot saved to\n" + fs::path(capture->fullPath).parent_path().string() + "\n" +
                               fs::path(capture->fullPath).filename().string());
}

TEST_F(CaptureScreenTest, AnUnwritableCaptureReportsFailureInsteadOfPhotoTaken) {
  const fs::path blocker = dir / "not-a-folder";
  // No folder can be made beneath a plain file, whatever rights the user has, whereas a permission
  // bit would not stop root.
  std::ofstream(blocker.string()) << "x";
  struct Case {
    const char* name;
    fs::path cache;
    bool diskFull;
  };
  std::vector<Case> cases = {{"cache folder cannot be made", blocker / "cache", false}};
#ifdef SKY_TEST_FULL_DISK
  cases.push_back({"the disk takes no more bytes", dir / "cache2", true});
#endif
  Text* message = AddMessages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count and the log start afresh for each case, so a later one cannot pass on what an
    // earlier one reported.
    failures = 0;
    DevLog::Clear();
    Application::SetTemporaryCachePath(c.cache.string());
#ifdef SKY_TEST_FULL_DISK
    // An optional lets the full disk begin inside the loop for one case only and end at the reset,
    // ahead of the checks.
    std::optional<test::FullDisk> full;
    if (c.diskFull) full.emplace();
#endif
    capture->SaveToTemporaryFile();
    ASSERT_TRUE(FramesUntil([&] { return failures > 0; }));
#ifdef SKY_TEST_FULL_DISK
    full.reset();
#endif
    // Gives a second report time to arrive, which would turn the expected 1 into 2.
    Frames(3);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(photos, 0);
    // A failed capture leaves time stopped just as a good one does, so restarting it is up to the
    // caller.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(DevLog::Contains("could not be written"));
    EXPECT_EQ(message->text, "Screenshot failed: it could not be saved");
    // In the first case the folder does not exist. With an error code the iterator becomes the end
    // iterator instead of throwing, so the distance is 0.
    std::error_code ec;
    EXPECT_EQ(std::distance(fs::directory_iterator(c.cache, ec), fs::directory_iterator{}), 0)
        << "nothing half-written is left";
  }
}

TEST_F(CaptureScreenTest, AShareGivesUpOnAFileThatNeverComes) {
  DevLog::Clear();
  Time::SetTimeScale(0.f);  // the limit is real time: a paused game still gets there
  capture->ShareImage((dir / "never.png").string(), false, "", "", "");
  // 19 frames of 0.5 s make 9.5 s, and the twentieth reaches 10 s exactly, which already counts as
  // too long.
  Frames(19, 0.5f);
  EXPECT_TRUE(capture->isSharing) << "9.5 s";
  Frames(1, 0.5f);
  EXPECT_FALSE(capture->isSharing) << "10 s";
  EXPECT_TRUE(DevLog::Contains("did not appear within 10 s"));
  EXPECT_TRUE(sheet.requests.empty());
  // Later shares work again.
  const std::string file = (dir / "later.png").string();
  std::ofstream(file) << "png";
  capture->ShareImage(file, false, "", "", "");
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  EXPECT_EQ(sheet.requests.size(), 1u);
}

}  // namespace
}  // namespace sky
