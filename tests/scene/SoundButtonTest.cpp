/*
 * Checks that a press of SoundButton flips the global audio pause and rewrites the caption to
 * match. Both tests build the button by hand, call Toggle and then compare Audio::Paused() and the
 * text. One of them leaves the universe reference unset, and there a press changes neither.
 */
#include <gtest/gtest.h>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "platform/Object.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Text.h"
#include "scene/SoundButton.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class SoundButtonTest : public test::SceneFixture {
 protected:
  // The pause state is static and outlives the fixture, so without this reset a later test could
  // begin with the sound off.
  ~SoundButtonTest() override { Audio::SetPaused(false); }
};

// Each press flips the sound and says so, keeping the key the caption was given (or none).
TEST_F(SoundButtonTest, APressFlipsTheSoundAndItsCaptionKeepsItsKey) {
  struct Case {
    const char* caption;
    const char* off;
    const char* on;
  };
  const Case cases[] = {
      {"[M]  Sound: on", "[M]  Sound: off", "[M]  Sound: on"},
      {"Sound: on", "Sound: off", "Sound: on"},
      {"", "Sound: off", "Sound: on"},
  };
  auto* um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Each round must begin with the sound on, since its first press is expected to turn it off.
    Audio::SetPaused(false);
    auto* text = scene->CreateObject("Caption")->AddComponent<Text>();
    text->text = c.caption;
    auto* button = scene->CreateObject("Mute")->AddComponent<SoundButton>();
    button->universe = um;
    button->caption = text;
    button->Toggle();
    EXPECT_TRUE(Audio::Paused());
    EXPECT_EQ(text->text, c.off);
    button->Toggle();
    EXPECT_FALSE(Audio::Paused());
    EXPECT_EQ(text->text, c.on);
  }
}

TEST_F(SoundButtonTest, WithoutAControllerNothingChanges) {
  auto* text = scene->CreateObject("Caption")->AddComponent<Text>();
  text->text = "[M]  Sound: on";
  auto* button = scene->CreateObject("Mute")->AddComponent<SoundButton>();
  button->caption = text;
  button->Toggle();
  EXPECT_FALSE(Audio::Paused());
  EXPECT_EQ(text->text, "[M]  Sound: on");
}

}  // namespace
}  // namespace sky
