/*
 * Feeds literal XDG user-dirs text and a home folder to Application::PicturesFromUserDirs and
 * compares the path it returns. The test opens no file and reads no environment variable, so the
 * rows give the same result on any machine. An empty result stands for "no usable entry".
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"

namespace sky {
namespace {

TEST(PicturesFolder, ReadsTheXdgPicturesEntry) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"relative to home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"absolute, trailing slash dropped", "XDG_PICTURES_DIR=\"/data/pics/\"", "/data/pics"},
      {"comments and indentation", "# XDG_PICTURES_DIR=\"$HOME/no\"\n  XDG_PICTURES_DIR=\"$HOME/yes\"",
       "/home/ann/yes"},
      {"the last entry wins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", "/home/ann/b"},
      {"home itself means the folder is off", "XDG_PICTURES_DIR=\"$HOME/\"", ""},
      {"no entry", "XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures", ""},
      {"unterminated quote", "XDG_PICTURES_DIR=\"$HOME/Pictures", ""},
      {"relative path", "XDG_PICTURES_DIR=\"Pictures\"", ""},
  };
  for (const Case& c : cases) {
    // Puts the row's name into a failure message; EXPECT_EQ then lets the remaining rows still
    // run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Application::PicturesFromUserDirs(c.text, "/home/ann"), c.expected);
  }
  EXPECT_EQ(Application::PicturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"", ""), "") << "no home to put it in";
}

}  // namespace
}  // namespace sky
