#include <gtest/gtest.h>

#include "app/ScenarioScript.h"

namespace sky {
namespace {

using Verb = ScenarioScript::Verb;

TEST(ScenarioScriptTest, ParsesEveryVerbSortedByFrame) {
  ScenarioScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("# a comment\n"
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
  EXPECT_EQ(c[4].name, "Random Galaxy Button");
  EXPECT_EQ(c[5].name, "out/scene.json");
  EXPECT_EQ(c[7].verb, Verb::Wheel);
  EXPECT_FLOAT_EQ(c[7].y, -1.5f);
  EXPECT_EQ(c[8].verb, Verb::Resize);
  EXPECT_FLOAT_EQ(c[8].x, 720.f);
  EXPECT_FLOAT_EQ(c[8].y, 1280.f);
  EXPECT_EQ(c[9].verb, Verb::Quit);
  EXPECT_EQ(c[9].frame, 30);
}

TEST(ScenarioScriptTest, MalformedLinesNameTheirLine) {
  const char* bad[] = {
      "x quit",           "-1 quit",           "5",
      "1 key Space",      "1 button Jump down", "1 mouse 1 2 press",
      "1 mouse a 2 down", "1 touch 0 1 2 hover", "1 tap",
      "1 fly away",       "1 quit now",        "1 wheel",
      "1 wheel up",       "1 wheel nan",       "1 wheel 1 2",
      "1 resize 720",     "1 resize 0 720",    "1 resize 720 99999",
      "1 resize 7.5 720",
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

}  // namespace
}  // namespace sky
