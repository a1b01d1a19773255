/*
 * Feeds argument lists to the command-line parser and checks the fields it fills or the error it
 * gives. Parse() takes the arguments without a program name, returns false on the first kind of
 * input it cannot accept, and explains the refusal in error. Optional fields stay empty when their
 * option is absent, so callers can tell a default from a given value.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace sky {
namespace {

TEST(CommandLineTest, ParsesEveryOption) {
  CommandLine c;
  std::string error;
  // All these options go through one call, so an option that took too many or too few arguments
  // would spoil the ones after it. "Twin Suns" is a single argument, space included.
  ASSERT_TRUE(
      c.Parse({"--headless", "--frames", "120",       "--dt",     "0.02",  "--fps",        "0",         "--seed",
               "7",          "--assets", "file:///x", "--script", "s.txt", "--dump-scene", "d.json",    "--screenshot",
               "p.png",      "--data",   "D",         "--cache",  "C",     "--size",       "1080x1920", "--galaxy",
               "Twin Suns",  "--scene",  "mod.json"},
              error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frames, 120);
  EXPECT_FLOAT_EQ(c.FrameLength(), 0.02f);
  EXPECT_EQ(c.fps, 0);
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.assets, "file:///x");
  EXPECT_EQ(c.script, "s.txt");
  EXPECT_EQ(c.dumpScene, "d.json");
  EXPECT_EQ(c.screenshot, "p.png");
  EXPECT_EQ(c.data, "D");
  EXPECT_EQ(c.cache, "C");
  EXPECT_EQ(c.size, std::make_pair(1080, 1920));
  EXPECT_EQ(c.galaxy, "Twin Suns");
  EXPECT_EQ(c.sceneFile, "mod.json");
  // With no arguments the parse succeeds and a frame lasts 1/60 s. An absent fps differs from the
  // 0 given above, which is a value of its own.
  CommandLine d;
  EXPECT_TRUE(d.Parse({}, error));
  EXPECT_FLOAT_EQ(d.FrameLength(), 1.f / 60.f);
  EXPECT_FALSE(d.seed.has_value());
  EXPECT_FALSE(d.fps.has_value()) << "no cap given: the display's rate";
}

TEST(CommandLineTest, RejectsBadInput) {
  // The rows cover missing values, wrong types, numbers out of range and unknown names. Trailing
  // text is refused too, as in "1280x720x", and platform names are case-sensitive: "android"
  // parses but "Android" does not.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--dt", "0"},
      {"--dt", "nan"},
      {"--dt", "5"},
      {"--seed", "x"},
      {"--bogus"},
      {"--assets"},
      {"--fps"},
      {"--fps", "-1"},
      {"--fps", "1001"},
      {"--fps", "60.5"},
      {"--platform"},
      {"--platform", "ios"},
      {"--platform", "Android"},
      {"--galaxy"},
      {"--scene"},
      {"--size", "1080"},
      {"--size", "0x720"},
      {"--size", "1280x"},
      {"--size", "1280x720x"},
      {"--size", "99999x720"},
      {"--size", "-5x720"},
  };
  for (const auto& args : bad) {
    CommandLine c;
    std::string error;
    EXPECT_FALSE(c.Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLineTest, PlatformNamesTheBranchesTaken) {
  CommandLine c;
  std::string error;
  EXPECT_FALSE(c.platform.has_value());
  ASSERT_TRUE(c.Parse({"--platform", "android"}, error)) << error;
  EXPECT_EQ(c.platform, RuntimePlatform::Android);
  // The same object is parsed again, so the later platform replaces the earlier one.
  ASSERT_TRUE(c.Parse({"--platform", "desktop"}, error)) << error;
  ASSERT_TRUE(c.platform.has_value());
  EXPECT_NE(*c.platform, RuntimePlatform::Android);
}

}  // namespace
}  // namespace sky
