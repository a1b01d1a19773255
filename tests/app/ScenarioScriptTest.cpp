/*
 * Checks the text format that drives a session: one command a line, made of a frame number, a verb
 * and its arguments. Parse() turns text into commands ordered by frame, and Load() first vets the
 * file and then parses it. Both are all or nothing: on failure no command is kept, and error gives
 * the reason. Key names are stored as written and turned into codes later by KeyCodeFromName(), so
 * the tests check both steps together.
 */
#include <gtest/gtest.h>

#include "app/ScenarioScript.h"
#include "platform/KeyCode.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace sky {
namespace {

using Verb = ScenarioScript::Verb;

TEST(ScenarioScriptTest, ParsesEveryVerbSortedByFrame) {
  ScenarioScript s;
  std::string error;
  // "30 quit" is written near the top but must come out last, at index 9. The comment line and the
  // line holding just a carriage return yield no command, which leaves ten.
  ASSERT_TRUE(
      s.Parse("# a comment\n"
              "30 quit\n"
              "1 key Space down   # trailing comment\n"
              "2 button Fire1 up\n"
              "\r\n"
              "3 mouse 10.5 20 down right\n"
              "4 touch 1 5 6 moved\n"
              "5 tap Random Galaxy Button\n"
              "6 dump out/scene.json\n"
              "7 screenshot shot.png\n"
              "8 wheel -1.5\n"
              "9 resize 720 1280\n",
              error))
      << error;
  const auto& c = s.Commands();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].verb, Verb::Key);
  EXPECT_EQ(c[0].name, "Space");
  EXPECT_EQ(c[1].verb, Verb::Button);
  EXPECT_EQ(c[2].mouseButton, "right");
  EXPECT_FLOAT_EQ(c[2].x, 10.5f);
  EXPECT_EQ(c[3].touchId, 1);
  EXPECT_EQ(c[3].action, "moved");
  // A tap takes the rest of the line as its name, so spaces need no quotes.
  EXPECT_EQ(c[4].name, "Random Galaxy Button");
  EXPECT_EQ(c[5].name, "out/scene.json");
  EXPECT_EQ(c[7].verb, Verb::Wheel);
  // The coordinate fields serve several verbs: a wheel turn is kept in y, a resize puts its width
  // in x and its height in y.
  EXPECT_FLOAT_EQ(c[7].y, -1.5f);
  EXPECT_EQ(c[8].verb, Verb::Resize);
  EXPECT_FLOAT_EQ(c[8].x, 720.f);
  EXPECT_FLOAT_EQ(c[8].y, 1280.f);
  EXPECT_EQ(c[9].verb, Verb::Quit);
  EXPECT_EQ(c[9].frame, 30);
}

TEST(ScenarioScriptTest, ARecordingsSeedAndFrameLengthsAreRead) {
  ScenarioScript s;
  std::string error;
  // 18446744073709551615 is the largest 64-bit unsigned value; reading it through a signed integer
  // or a double would change or reject it. The seed line also counts as a command, hence three.
  ASSERT_TRUE(s.Parse("0 seed 18446744073709551615\n0 dt 0.0166666675\n1 dt 2.5\n", error)) << error;
  ASSERT_EQ(s.Commands().size(), 3u);
  EXPECT_EQ(s.Seed(), 18446744073709551615u);
  EXPECT_EQ(s.Commands()[1].verb, Verb::Dt);
  // Compared exactly, not approximately: a replayed frame must have the very float that was
  // recorded, and nine significant digits are enough to restore one.
  EXPECT_EQ(s.Commands()[1].x, 0.0166666675f);
  EXPECT_EQ(s.Commands()[2].x, 2.5f) << "a frame of a stalled live session";
  // Parsing again on the same object starts afresh, so the seed of the earlier script must not
  // survive.
  ASSERT_TRUE(s.Parse("0 dt 0.5\n", error));
  EXPECT_FALSE(s.Seed()) << "a script without a seed line leaves the seed alone";
}

TEST(ScenarioScriptTest, MalformedLinesNameTheirLine) {
  // Each line breaks one rule: a bad frame number, a missing or extra argument, an unknown verb,
  // action or key, or a number out of range. "1 key down" fails although "down" is a key name,
  // because the last word is taken as the action and no name is left.
  const char* bad[] = {
      "x quit",
      "-1 quit",
      "5",
      "1 key Space",
      "1 button Jump down",
      "1 mouse 1 2 press",
      "1 mouse a 2 down",
      "1 touch 0 1 2 hover",
      "1 tap",
      "1 fly away",
      "1 quit now",
      "1 wheel",
      "1 wheel up",
      "1 wheel nan",
      "1 wheel 1 2",
      "1 resize 720",
      "1 resize 0 720",
      "1 resize 720 99999",
      "1 resize 7.5 720",
      "1 fly away",
      "1 quit now",
      "700 key Nope down",
      "1 key f1x down",
      "1 key f13 down",
      "1 mouse nan 2 down",
      "1 key down",
      "1 dt",
      "1 dt 0",
      "1 dt -0.01",
      "1 dt 3601",
      "1 dt inf",
      "1 seed 5",  // only frame 0
      "0 seed -5",
      "0 seed 5 6",
      "0 seed x",
  };
  for (const char* line : bad) {
    ScenarioScript s;
    std::string error;
    std::string text = std::string("0 quit\n") + line + "\n";
    EXPECT_FALSE(s.Parse(text, error)) << line;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    EXPECT_TRUE(s.Commands().empty());
  }
}

TEST(ScenarioScriptTest, EveryDocumentedKeyNameCanBeWritten) {
  // The names the README lists, in the case and spacing a player would type them.
  const std::pair<const char*, KeyCode> names[] = {
      {"a", KeyCode::A},
      {"Z", KeyCode::Z},
      {"0", KeyCode::Alpha0},
      {"9", KeyCode::Alpha9},
      {"F1", KeyCode::F1},
      {"f12", KeyCode::F12},
      {"Space", KeyCode::Space},
      {"Enter", KeyCode::Return},
      {"return", KeyCode::Return},
      {"Escape", KeyCode::Escape},
      {"esc", KeyCode::Escape},
      {"Tab", KeyCode::Tab},
      {"backspace", KeyCode::Backspace},
      {"delete", KeyCode::Delete},
      {"insert", KeyCode::Insert},
      {"home", KeyCode::Home},
      {"end", KeyCode::End},
      {"Page Up", KeyCode::PageUp},
      {"page  down", KeyCode::PageDown},
      {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},
      {"Left Ctrl", KeyCode::LeftControl},
      {"right ctrl", KeyCode::RightControl},
      {"left shift", KeyCode::LeftShift},
      {"right shift", KeyCode::RightShift},
      {"left alt", KeyCode::LeftAlt},
      {"right alt", KeyCode::RightAlt},
      {"+", KeyCode::Equals},
      {"plus", KeyCode::Equals},
      {"=", KeyCode::Equals},
      {"-", KeyCode::Minus},
      {"minus", KeyCode::Minus},
      {",", KeyCode::Comma},
      {".", KeyCode::Period},
      {"/", KeyCode::Slash},
      {"back", KeyCode::Back},
  };
  for (auto [name, key] : names) {
    SCOPED_TRACE(name);
    ScenarioScript s;
    std::string error;
    // Everything between the verb and the last word is the name, so "3 key up up" means the up
    // arrow released and "3 key Page Up up" keeps its two-word name.
    ASSERT_TRUE(s.Parse(std::string("3 key ") + name + " up\n", error)) << error;
    ASSERT_EQ(s.Commands().size(), 1u);
    EXPECT_EQ(KeyCodeFromName(s.Commands()[0].name), key);
    EXPECT_EQ(s.Commands()[0].action, "up");
  }
}

TEST(ScenarioScriptTest, HostileTextGivesAShortVisibleMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* inMessage;
  };
  // The first text is built with an explicit length because a plain C string would end at the NUL.
  // The byte-order mark is a literal of its own because a hex escape would otherwise swallow the
  // digit that follows it.
  const Case cases[] = {
      {"NUL in a command", std::string("0 qu\0it\n", 9), "qu\\x00it"},
      {"a very long bad line", "0 quit\n1 " + std::string(1000000, 'z') + "\n", "first 80 shown"},
      {"a byte-order mark inside the text",
       "0 quit\n\xEF\xBB\xBF"
       "1 quit\n",
       "\\xEF\\xBB\\xBF1 quit"},
      {"a control character", "0 quit\x1b[2J\n", "\\x1B[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioScript s;
    std::string error;
    ASSERT_FALSE(s.Parse(c.text, error));
    EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    EXPECT_LT(error.size(), 320u);  // a reason and at most two short quotes
    // Only printable ASCII may reach the message, so raw bytes from a script cannot move the
    // cursor or clear the screen of a terminal that prints it.
    EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << error;
  }
  // A byte-order mark that starts the file is the editor's, not a command.
  ScenarioScript s;
  std::string error;
  // Here the mark comes first in the text and is skipped, while the same three bytes on a later
  // line were an error above.
  EXPECT_TRUE(
      s.Parse("\xEF\xBB\xBF"
              "5 quit\n",
              error))
      << error;
  ASSERT_EQ(s.Commands().size(), 1u);
  EXPECT_EQ(s.Commands()[0].frame, 5);
}

TEST(ScenarioScriptTest, LoadRefusesFoldersEndlessFilesAndOversizedScripts) {
  const std::filesystem::path dir = test::UniqueTempDir("skyloom-script-load");
  {
    // The enclosing block closes this stream before any Load(), so its buffered bytes are on disk
    // when the size is checked.
    std::ofstream big(dir / "big.txt", std::ios::binary);
    std::string line = "0 key space down\n";
    // n is the number of bytes already written, so the loop stops only once the file is over the
    // limit. With 17 bytes a line and 4 MiB (4194304), it writes 246724 lines, 4194308 bytes, just
    // four too many.
    for (std::size_t n = 0; n <= ScenarioScript::kMaxBytes; n += line.size()) big << line;
    std::ofstream(dir / "ok.txt") << "1 key page up down\n2 quit\n";
  }
  struct Case {
    std::string path;
    bool ok;
    const char* inMessage;
  };
  // /dev/zero never ends, so it has to be refused by its kind; reading it to find its size would
  // not finish.
  const Case cases[] = {
      {dir.string(), false, "folder"},
      {"/dev/zero", false, "not a regular file"},
      {(dir / "big.txt").string(), false, "larger than 4 MiB"},
      {(dir / "missing.txt").string(), false, "cannot read"},
      {(dir / "ok.txt").string(), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScenarioScript s;
    std::string error;
    EXPECT_EQ(s.Load(c.path, error), c.ok) << error;
    EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    if (!c.ok) {
      EXPECT_TRUE(s.Commands().empty());
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky
