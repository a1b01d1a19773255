/*
 * Checks sending, completing, failing and cancelling web requests, and URL encoding. A request
 * starts with WebRequest::Get and is seen to finish only after frames have run, so the tests step
 * frames through the scene fixture until Done. They use file URLs in a temp folder and loopback
 * addresses, so no outside server is needed.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/Routine.h"
#include "platform/WebRequest.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class WebRequestTest : public test::SceneFixture {
 protected:
  WebRequestTest() {
    dir = test::UniqueTempDir("skyloom-web");
    fs::create_directories(dir);
  }
  ~WebRequestTest() override {
    // The error_code overload keeps a failed removal from throwing, which would end the process
    // from inside a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string FileUrl(const std::string& name) const { return "file://" + (dir / name).string(); }

  // Frames until the request is done; wall-clock pauses let a socket answer.
  bool RunUntilDone(const std::shared_ptr<WebRequest>& r, int maxFrames = 2000) {
    // Runs a frame before each check and sleeps 1 ms after a miss, so the default limit waits at
    // least two seconds before giving up.
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      if (r->Done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  fs::path dir;
};

TEST_F(WebRequestTest, FileUrlDeliversTheBytesInALaterFrame) {
  // Mixes CR LF, LF, a lone CR and closing blank lines to show that the bytes arrive without any
  // newline conversion.
  const std::string text = "Zeus\r\nHera\nAthena\rHermes\n\n";
  ASSERT_TRUE(Files::WriteText((dir / "Greek Gods.txt").string(), text));

  auto r = WebRequest::Get(FileUrl("Greek Gods.txt"));  // the blank must be escaped on the way
  EXPECT_FALSE(r->Done()) << "a request is never done in the frame it was sent";
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  // A file URL has no HTTP response, so the status stays 0 even on success.
  EXPECT_EQ(r->Status(), 0);
  EXPECT_EQ(r->Text(), text);
  EXPECT_EQ(r->Error(), "");
  // A finished request no longer counts as pending, although r still holds it.
  EXPECT_EQ(WebRequest::PendingCount(), 0);
}

TEST_F(WebRequestTest, FailuresAreDoneButNotSucceeded) {
  struct Case {
    const char* name;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"missing file", FileUrl("absent.txt")},
      {"refused connection", "http://127.0.0.1:1/names/Greek%20Gods.txt"},
      {"unsupported scheme", "gopher://127.0.0.1/x"},
      {"not a URL", "::::"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = WebRequest::Get(c.url);
    // A failure must still end the request, or a caller waiting on Done would wait for ever.
    ASSERT_TRUE(RunUntilDone(r));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_NE(r->Error(), "");
  }
}

TEST_F(WebRequestTest, RoutineResumesWhenTheRequestIsDone) {
  ASSERT_TRUE(Files::WriteText((dir / "a.txt").string(), "Ra"));
  struct Waiter : Component {
    SKY_COMPONENT(Waiter)
   public:
    std::string url, got;
    // Stays negative until Fetch has finished, which is what the frame loop below watches for.
    int frameDone = -1;
    Routine Fetch() {
      std::shared_ptr<WebRequest> r = WebRequest::Get(url);
      // The lambda may hold a plain pointer because r lives in the coroutine's frame and keeps the
      // request alive during the wait.
      WebRequest* pending = r.get();
      WaitUntil done{[pending] { return pending->Done(); }};
      co_await done;
      got = r->Text();
      frameDone = static_cast<int>(Time::FrameCount());
    }
  };
  auto* w = scene->CreateObject("waiter")->AddComponent<Waiter>();
  // Must be set before Fetch runs, because Fetch passes it straight to Get.
  w->url = FileUrl("a.txt");
  const int sent = static_cast<int>(Time::FrameCount());
  w->Fetch();
  EXPECT_EQ(w->got, "");
  for (int i = 0; i < 100 && w->frameDone < 0; ++i) Frames(1);
  EXPECT_EQ(w->got, "Ra");
  EXPECT_GT(w->frameDone, sent);
}

TEST_F(WebRequestTest, ReleasingAPendingRequestCancelsIt) {
  auto r = WebRequest::Get("http://127.0.0.1:1/never");
  // No frame has run since Get, so the request is still pending. Dropping the only reference must
  // take it off the count at once.
  EXPECT_EQ(WebRequest::PendingCount(), 1);
  r.reset();
  EXPECT_EQ(WebRequest::PendingCount(), 0);
  WebRequest::Poll();  // nothing left that points at the released request
}

TEST(WebRequestUrl, EncodesOnlyWhatCannotStandInAUrl) {
  EXPECT_EQ(WebRequest::EncodeUrl("file:///a b/Gemstones - Rocks.txt"), "file:///a%20b/Gemstones%20-%20Rocks.txt");
  // An existing %20 stays as it is, so encoding a URL that is already encoded doesn't turn it into
  // %2520.
  EXPECT_EQ(WebRequest::EncodeUrl("http://h/x%20y?q=1#f"), "http://h/x%20y?q=1#f");
  // Characters outside ASCII are escaped byte by byte, so the two bytes C3 A9 become %C3%A9.
  EXPECT_EQ(WebRequest::EncodeUrl("http://h/\xC3\xA9\t"), "http://h/%C3%A9%09");
}

}  // namespace
}  // namespace sky
