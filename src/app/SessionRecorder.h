#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/InputState.h"

namespace sky {

// Writes a live session as a scenario script: the seed first, the screen's size, then every key,
// mouse button, mouse move, wheel turn, touch and resize at the frame it came in, and each frame's
// length ("<frame> dt <seconds>"), so `--script` replays it step for step. The file is rewritten
// whole every few seconds, so a session that ends badly still leaves most of itself behind.
class SessionRecorder {
 public:
  static constexpr int kFramesBetweenWrites = 300;

  // False (with `error`) when the file cannot be written at all.
  bool Open(const std::string& path, std::uint64_t seed, int width, int height, std::string& error);
  bool IsOpen() const { return !path.empty(); }
  // Events fed from now on belong to `frame`.
  void BeginFrame(int frame);
  void Feed(const InputFeed& feed);
  // The frame is over: its moves and wheel turns, a new screen size, its length.
  void EndFrame(float seconds, int width, int height);
  // Writes what is recorded; false (logged) when the file could not be written.
  bool Flush();
  // The session ended after `frames` frames: a replay stops there too.
  bool Finish(int frames);
  const std::string& Text() const { return text; }

 private:
  void Line(const std::string& rest);

  std::string path, text;
  int frame = 0;
  bool full = false;                // the script's size limit was reached; the rest is dropped
  Vec2 mouse{0.f}, written{0.f};    // the mouse now, and as the script last put it
  float wheel = 0.f;                // notches turned this frame
  int screenW = 0, screenH = 0;
  std::map<std::int64_t, int> fingers;  // the platform's touch ids, as small script ids
  int nextFinger = 1;
};

}  // namespace sky
