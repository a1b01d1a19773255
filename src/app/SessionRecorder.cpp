/*
 * Builds the script as text in memory and saves it by replacing the whole file. Open sets the
 * path, which is what marks the recorder as open, and writes the header; each frame then runs
 * BeginFrame, Feed and EndFrame, and Finish adds the quit line. Keys, buttons and touches become
 * lines as they arrive, while mouse position and wheel wait in members for EndFrame.
 */
#include "app/SessionRecorder.h"

#include <cstdio>

#include "app/ScenarioScript.h"
#include "platform/DevLog.h"
#include "platform/KeyCode.h"
#include "platform/RegularFile.h"

namespace sky {

namespace {
// Enough digits that the number reads back as the very float it was.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}
const char* ButtonName(int button) { return button == 1 ? "right" : button == 2 ? "middle" : "left"; }
}  // namespace

bool SessionRecorder::Open(const std::string& file, std::uint64_t seed, int width, int height, std::string& error) {
  path = file;
  text = "# A recorded session; replay it with: skyloom --script <this file>\n";
  Line("seed " + std::to_string(seed));
  Line("resize " + std::to_string(width) + " " + std::to_string(height));
  screenW = width;
  screenH = height;
  if (!RegularFile::Replace(path, text, error)) {
    // With an empty path IsOpen is false, so later Feed, EndFrame, Finish and Flush calls do
    // nothing.
    path.clear();
    return false;
  }
  return true;
}

void SessionRecorder::Line(const std::string& rest) {
  if (full) return;
  std::string line = std::to_string(frame) + " " + rest + "\n";
  // The last line always fits, so a replay ends where the session did.
  const std::size_t room = ScenarioScript::kMaxBytes - (rest == "quit" ? 0 : 64);
  // Ordinary lines stop at 4194304 - 64 = 4194240 bytes; quit needs no more than a frame number of
  // up to 10 digits and 6 characters.
  if (text.size() + line.size() > room) {
    // Stays set so that no shorter line slips in after a dropped one.
    full = true;
    DevLog::Write("Recording: " + DevLog::Quoted(path) + " reached its limit of " +
                  std::to_string(ScenarioScript::kMaxBytes) + " bytes; the rest of the session is not recorded");
    return;
  }
  text += line;
}

void SessionRecorder::BeginFrame(int f) { frame = f; }

void SessionRecorder::Feed(const InputFeed& e) {
  if (!IsOpen()) return;
  // Ids start at 1, so 0 can mean a touch whose start was not recorded; its moves and end are
  // skipped. Lifting erases the entry, so a source that was 1 may come back as 2.
  auto finger = [&](bool make) {
    auto it = fingers.find(e.source);
    if (it != fingers.end()) return it->second;
    return make ? (fingers[e.source] = nextFinger++) : 0;
  };
  switch (e.kind) {
    case InputFeed::Kind::Key:
      Line("key " + std::string(KeyName(e.key)) + (e.down ? " down" : " up"));
      break;
    case InputFeed::Kind::MouseButton:
      Line("mouse " + Num(e.at.x) + " " + Num(e.at.y) + (e.down ? " down " : " up ") + ButtonName(e.button));
      // The button line already gives this position, so EndFrame adds no move unless the mouse is
      // elsewhere.
      written = e.at;
      break;
    case InputFeed::Kind::MousePosition: mouse = e.at; break;
    case InputFeed::Kind::Scroll: wheel += e.at.y; break;
    case InputFeed::Kind::TouchDown:
      Line("touch " + std::to_string(finger(true)) + " " + Num(e.at.x) + " " + Num(e.at.y) + " began");
      break;
    case InputFeed::Kind::TouchMove:
      if (int id = finger(false)) Line("touch " + std::to_string(id) + " " + Num(e.at.x) + " " + Num(e.at.y) + " moved");
      break;
    case InputFeed::Kind::TouchUp:
    case InputFeed::Kind::TouchCancel:
      if (int id = finger(false)) {
        const bool up = e.kind == InputFeed::Kind::TouchUp;
        Line("touch " + std::to_string(id) + " " + Num(e.at.x) + " " + Num(e.at.y) + (up ? " ended" : " canceled"));
        fingers.erase(e.source);
      }
      break;
  }
}

void SessionRecorder::EndFrame(float seconds, int width, int height) {
  if (!IsOpen()) return;
  if (mouse != written) {
    Line("mouse " + Num(mouse.x) + " " + Num(mouse.y) + " move");
    written = mouse;
  }
  if (wheel != 0.f) Line("wheel " + Num(wheel));
  wheel = 0.f;
  if (width != screenW || height != screenH) {
    Line("resize " + std::to_string(width) + " " + std::to_string(height));
    screenW = width;
    screenH = height;
  }
  Line("dt " + Num(seconds));
  // Counting from 0, this flushes at frames 299, 599 and so on; after a failed write the text is
  // still in memory for the next.
  if ((frame + 1) % kFramesBetweenWrites == 0) Flush();
}

bool SessionRecorder::Finish(int frames) {
  if (!IsOpen()) return false;
  frame = frames;
  // Reopens Line after the limit was hit, so quit can use the 64 bytes held back for it.
  full = false;
  Line("quit");
  return Flush();
}

bool SessionRecorder::Flush() {
  if (!IsOpen()) return false;
  std::string error;
  if (RegularFile::Replace(path, text, error)) return true;
  DevLog::Write("Recording not written to " + DevLog::Quoted(path) + ": " + error);
  return false;
}

}  // namespace sky
