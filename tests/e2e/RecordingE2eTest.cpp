// A session recorded with --record replays with --script to the very same scene: headless, and
// from a window (real frame lengths) into a headless replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GameBinaryFixture.h"

namespace {

class RecordingE2e : public sky::test::GameBinaryFixture {
 protected:
  RecordingE2e() : GameBinaryFixture("skyloom-record-e2e") {}
};

TEST_F(RecordingE2e, ARecordedSessionReplaysToAnEqualDump) {
  // Keys, a mouse drag, the wheel, touches and a resize; no seed given, so the recording picks one.
  const std::string session =
      "5 key 1 down\n6 key 1 up\n30 key space down\n70 key space up\n"
      "90 mouse 600 300 down left\n95 mouse 680 320 move\n100 mouse 680 320 up left\n110 wheel 2\n"
      "120 touch 1 500 500 began\n122 touch 1 520 500 moved\n124 touch 1 520 500 ended\n"
      "130 key tab down\n131 key tab up\n140 resize 720 1280\n200 quit\n";
  struct Case {
    const char* what;
    bool windowed;
  };
  for (const Case c : {Case{"headless", false}, Case{"in a window, on real time", true}}) {
    SCOPED_TRACE(c.what);
    if (c.windowed && !std::getenv("DISPLAY")) {
      ADD_FAILURE() << "no display for the windowed case";
      continue;
    }
    const sky::test::GameRun live =
        Play(session, std::string(c.windowed ? "--size 1280x720" : "--headless") + " --record '" + File("rec.txt") +
                          "' --dump-scene '" + File("live.json") + "'");
    ASSERT_EQ(live.status, 0) << live.err;
    const std::string recording = Slurp(File("rec.txt"));
    ASSERT_NE(recording.find("\n0 seed "), std::string::npos) << recording.substr(0, 200);
    ASSERT_NE(recording.find("\n199 dt "), std::string::npos);
    ASSERT_NE(recording.find("\n200 quit\n"), std::string::npos);
    const sky::test::GameRun replay = Play(recording, "--headless --dump-scene '" + File("replay.json") + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.log, live.log);
    EXPECT_EQ(Slurp(File("replay.json")), Slurp(File("live.json")));
  }
}

}  // namespace
