#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "app/SessionRecorder.h"
#include "platform/Files.h"
#include "platform/InputState.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::UniqueTempDir("skyloom-record");
    path = (dir / "session.txt").string();
    std::string error;
    ASSERT_TRUE(recorder.Open(path, 42, 1280, 720, error)) << error;
    input.SetFeedListener([this](const InputFeed& f) { recorder.Feed(f); });
  }
  void TearDown() override { fs::remove_all(dir); }

  // The recorded lines, without the comment at the top.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& l : Files::SplitLines(recorder.Text()))
      if (!l.starts_with("#")) out.push_back(l);
    return out;
  }

  fs::path dir;
  std::string path;
  InputState input;
  SessionRecorder recorder;
};

TEST_F(SessionRecorderTest, EachFeedIsALineOfItsFrameAndMovesAreOneLineAFrame) {
  recorder.BeginFrame(0);
  recorder.EndFrame(1.f / 60.f, 1280, 720);
  recorder.BeginFrame(1);
  input.SetKey(KeyCode::PageDown, true);
  input.SetMousePosition({10.f, 20.f});
  input.SetMousePosition({11.5f, 21.f});  // only where the mouse ended the frame counts
  input.AddMouseScroll({0.f, 1.f});
  input.AddMouseScroll({3.f, 1.f});  // sideways turns are not played back
  input.TouchDown(9000000000, {100.f, 200.f});
  input.TouchDown(77, {300.f, 400.f});
  recorder.EndFrame(0.02f, 1280, 720);
  recorder.BeginFrame(2);
  input.SetMouseButton(0, true);  // at the mouse's place
  input.SetMousePosition({30.f, 40.f});
  input.SetMouseButton(0, false);
  input.TouchMove(77, {310.f, 400.f});
  input.TouchUp(9000000000, {100.f, 200.f});
  input.TouchCancel(77);
  input.SetKey(KeyCode::PageDown, false);
  recorder.EndFrame(0.0333333f, 720, 1280);
  ASSERT_TRUE(recorder.Finish(3));
  const std::vector<std::string> expected = {
      "0 seed 42",
      "0 resize 1280 720",
      "0 dt 0.0166666675",
      "1 key page down down",
      "1 touch 1 100 200 began",
      "1 touch 2 300 400 began",
      "1 mouse 11.5 21 move",
      "1 wheel 2",
      "1 dt 0.0199999996",
      "2 mouse 11.5 21 down left",
      "2 mouse 30 40 up left",
      "2 touch 2 310 400 moved",
      "2 touch 1 100 200 ended",
      "2 touch 2 0 0 canceled",
      "2 key page down up",
      "2 resize 720 1280",
      "2 dt 0.0333333015",
      "3 quit",
  };
  EXPECT_EQ(Lines(), expected);
  // The file holds the same, and reads back as a script.
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(path, text));
  EXPECT_EQ(text, recorder.Text());
  ScenarioScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  EXPECT_EQ(script.Seed(), 42u);
  EXPECT_EQ(script.Commands().size(), expected.size());
}

TEST_F(SessionRecorderTest, TheFileIsWrittenAsTheSessionGoesAndStopsAtTheScriptLimit) {
  for (int f = 0; f < SessionRecorder::kFramesBetweenWrites; ++f) {
    recorder.BeginFrame(f);
    recorder.EndFrame(0.01f, 1280, 720);
  }
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(path, text));
  EXPECT_EQ(text, recorder.Text()) << "a session that ends badly leaves its frames so far";
  // A key held down by a stuck driver for hours: the recording stops at what a script may hold.
  // Each line is over 10 bytes, so this many are more than a script holds.
  const int presses = static_cast<int>(ScenarioScript::kMaxBytes / 10);
  for (int f = 0; f < presses; ++f) {
    recorder.BeginFrame(1000 + f);
    input.SetKey(KeyCode::Space, f % 2 == 0);
  }
  EXPECT_LE(recorder.Text().size(), ScenarioScript::kMaxBytes);
  EXPECT_GT(recorder.Text().size(), ScenarioScript::kMaxBytes - 100) << "it was filled, not cut early";
  ASSERT_TRUE(recorder.Finish(5000));
  ScenarioScript script;
  std::string error;
  EXPECT_TRUE(script.Load(path, error)) << error;
}

}  // namespace
}  // namespace sky
