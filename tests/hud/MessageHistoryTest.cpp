/*
 * Checks the lasting record of game messages and the panel that shows it. Entries come from the
 * scrolling log, from the health of bodies in the controller's focus list, and from direct Record
 * calls, and they are kept newest first. The panel tests drive the menu through the global input
 * state, one frame at a time, and read back its text or its first row. Opening the menu stops game
 * time, but frames still run and the menu still answers input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "hud/MessageHistory.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuHistory.h"
#include "orbits/CelestialObject.h"
#include "platform/Input.h"
#include "platform/InputSystem.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MessageHistoryTest : public test::SceneFixture {
 protected:
  // The input state is global, so it is cleared both before and after a test. The frame at the end
  // runs the new components once before a test logs or hurts anything.
  void SetUp() override {
    Input::State().Reset();
    scene->AddSystem(&input);
    Object* hud = scene->CreateObject("HUD");
    log = hud->AddComponent<ScrollingMessageController>();
    log->messageMaxCount = 3;  // the log forgets; the history must not
    history = hud->AddComponent<MessageHistory>();
    history->log = log;
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    history->universe = um;
    Frames(1);
  }
  ~MessageHistoryTest() override { Input::State().Reset(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : history->Entries()) out.push_back(e.text);
    return out;
  }
  // A body in the focus list with a sphere that can be hurt.
  ItemHealth* Body(const char* name, float health) {
    auto* co = scene->CreateObject(name)->AddComponent<CelestialObject>();
    co->body = scene->CreateObject("Sphere", co->GetObject());
    auto* h = co->body->AddComponent<ItemHealth>();
    h->immortal = false;
    h->maxHealth = health;
    h->SetHealth(health, true);  // alive, as a scene's own value would be at creation
    um->CyclingCOList().emplace_back(co);
    return h;
  }

  InputSystem input;
  ScrollingMessageController* log = nullptr;
  MessageHistory* history = nullptr;
  UniverseManager* um = nullptr;
};

TEST_F(MessageHistoryTest, KeepsEveryLoggedMessageNewestFirstWithItsGameTime) {
  Time::SetTimeScale(1.f);
  // Six messages go in and five entries come out. The second b still takes its 30 frames, so c
  // stands a full second after b while the other neighbours are half a second apart.
  for (const char* m : {"a", "b", "b", "c", "d", "e"}) {
    log->AddMessage(m, false);
    Frames(30);  // half a second of game time
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{"e", "d", "c", "b", "a"})) << "a repeat the log dropped is no event";
  EXPECT_EQ(log->GetMessageCount(), 3);
  const auto& entries = history->Entries();
  EXPECT_NEAR(entries[0].gameTime - entries[1].gameTime, 0.5, 0.02);
  EXPECT_NEAR(entries[2].gameTime - entries[3].gameTime, 1.0, 0.02) << "b's repeat added no entry";

  // The lower capacity is checked after the next message: f would make six entries, and the two
  // oldest, b and a, are dropped together.
  history->capacity = 4;
  log->AddMessage("f", false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"f", "e", "d", "c"}));
}

TEST_F(MessageHistoryTest, FormatsGameTimeAsMinutesAndSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.0, "00:00"}, {59.9, "00:59"}, {83.5, "01:23"}, {3599.0, "59:59"}, {3725.0, "1:02:05"}, {-4.0, "00:00"}};
  // Fractions of a second are cut off, not rounded, so 59.9 stays 00:59. Hours appear only when
  // needed and without padding: 3725 = 3600 + 2 x 60 + 5 gives 1:02:05. Negative times read as
  // zero.
  for (const auto& c : cases) EXPECT_EQ(MessageHistory::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MessageHistoryTest, RecordsHitsAndTheDeathOfABodyButNotHealing) {
  ItemHealth* terra = Body("Terra", 300.f);
  Body("Ares", 300.f);
  // This frame lets the history see the bodies at full health, the level later losses are measured
  // from.
  Frames(1);
  EXPECT_TRUE(history->Entries().empty()) << "watching starts silently";
  // Health goes 300, 200, 250, 150, 0. The healing to 250 leaves no entry but shows in the next
  // hit's figure. The last hit of 200 exceeds the 150 left and stops at 0, giving two entries, the
  // hit and then the destruction.
  terra->ApplyDamage(100.f, "Missile", true, true);
  Frames(1);
  terra->ResumeHealth(50.f);
  Frames(1);
  terra->ApplyDamage(100.f, "Missile 2", true, true);
  Frames(1);
  terra->ApplyDamage(200.f, "Missile 3", true, false);
  Frames(2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Terra destroyed", "Hit: Terra, health 0 of 300",
                                               "Hit: Terra, health 150 of 300", "Hit: Terra, health 200 of 300"}));
  Frames(5);
  EXPECT_EQ(history->Entries().size(), 4u) << "a death is told once";
}

// The panel: newest first, scrolled by keys and the wheel within the history's ends.
TEST_F(MessageHistoryTest, ThePanelShowsRowsNewestFirstAndScrollsWithinTheEnds) {
  Object* panel = scene->CreateObject("History Menu");
  auto* menu = panel->AddComponent<MenuHistory>();
  menu->history = history;
  menu->rows = 3;
  menu->txtEntries = scene->CreateObject("Rows", panel)->AddComponent<Text>();
  menu->txtPosition = scene->CreateObject("Position", panel)->AddComponent<Text>();
  panel->SetActive(false);
  for (int i = 1; i <= 8; ++i) history->Record("m" + std::to_string(i));
  menu->ShowMenu(true);
  Frames(1);
  auto rows = [&] {
    std::string s = menu->txtEntries->text;
    std::vector<std::string> out;
    // Cuts the text at line breaks and keeps the last word of each line, which drops whatever
    // stands before the message. This works only because the test messages hold no spaces. A line
    // with no space is kept whole, as npos + 1 wraps to 0.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t nl = s.find('\n', at);
      const std::string line = s.substr(at, nl == std::string::npos ? nl : nl - at);
      out.push_back(line.substr(line.rfind(' ') + 1));
      at = nl == std::string::npos ? nl : nl + 1;
    }
    return out;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"m8", "m7", "m6"}));
  EXPECT_EQ(menu->txtPosition->text, "1-3 of 8");
  EXPECT_EQ(Time::TimeScale(), 0.f) << "a dialog holds the game";
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> shown;
  };
  // Holds the key down for one frame. The release is seen in the frame the step loop runs
  // afterwards, so two steps in a row with the same key count as two presses.
  auto key = [this](KeyCode k) {
    return [this, k] {
      Input::State().SetKey(k, true);
      Frames(1);
      Input::State().SetKey(k, false);
    };
  };
  // The steps build on each other, so their order matters. The first row goes 0, 1, 3, 5, 5, 2, 0,
  // 0: a page moves two of the three rows, leaving one in view, and a wheel notch moves three.
  // With eight entries and three rows the last possible first row is 5.
  const std::vector<Step> steps = {
      {"Down", key(KeyCode::DownArrow), {"m7", "m6", "m5"}},
      {"Page Down", key(KeyCode::PageDown), {"m5", "m4", "m3"}},
      {"Page Down to the end", key(KeyCode::PageDown), {"m3", "m2", "m1"}},
      {"Down past the end", key(KeyCode::DownArrow), {"m3", "m2", "m1"}},
      {"a wheel notch away", [this] { Input::State().AddMouseScroll({0.f, 1.f}); Frames(1); }, {"m6", "m5", "m4"}},
      {"Page Up past the start", key(KeyCode::PageUp), {"m8", "m7", "m6"}},
      {"Up past the start", key(KeyCode::UpArrow), {"m8", "m7", "m6"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    Frames(1);
    EXPECT_EQ(rows(), s.shown);
  }
  history->Record("m9");
  Frames(1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"m9", "m8", "m7"})) << "shown the moment it is added";
  menu->ShowMenu(false);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

// A drag that starts over the list moves it a row per row's height; one that starts elsewhere
// does not.
TEST_F(MessageHistoryTest, ADragOverTheListScrollsItRowByRow) {
  Screen::SetSize(1280, 720);
  Object* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  Object* panel = scene->CreateObject("History Menu", canvas);
  auto* whole = panel->AddComponent<RectTransform>();  // over the whole screen
  whole->anchorMin = {0.f, 0.f};
  whole->anchorMax = {1.f, 1.f};
  whole->sizeDelta = {0.f, 0.f};
  auto* menu = panel->AddComponent<MenuHistory>();
  menu->history = history;
  menu->rows = 3;
  auto* area = scene->CreateObject("List", panel)->AddComponent<RectTransform>();
  area->anchorMin = area->anchorMax = area->pivot = Vec2(0.f);
  area->anchoredPosition = {0.f, 0.f};  // the list is at 0..400, 0..300
  area->sizeDelta = {400.f, 300.f};
  menu->listArea = area;
  for (int i = 1; i <= 8; ++i) history->Record("m" + std::to_string(i));
  panel->SetActive(false);
  menu->ShowMenu(true);
  Frames(1);
  // The press gets a frame of its own at the starting point, so where the drag begins is settled
  // before the pointer moves. The way is then split over four frames.
  auto drag = [&](Vec2 from, float up) {
    Input::State().SetMousePosition(from);
    Input::State().SetMouseButton(0, true);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      Input::State().SetMousePosition(from + Vec2(0.f, up * static_cast<float>(i) / 4.f));
      Frames(1);
    }
    Input::State().SetMouseButton(0, false);
    Frames(1);
  };
  // Each of the four moves is 52.5 pixels, less than a row, so the parts must add up between
  // frames: 52.5, 105, 157.5, 210 makes two rows, with the last 10 pixels not enough for a third.
  drag({200.f, 50.f}, 210.f);  // rows of 100 pixels: two rows and a bit
  EXPECT_EQ(menu->firstRow, 2) << "up shows older entries";
  drag({200.f, 250.f}, -100.f);
  EXPECT_EQ(menu->firstRow, 1);
  // The list ends at x = 400, so a press at 900 is outside it although still over the panel.
  drag({900.f, 50.f}, 300.f);  // beside the list
  EXPECT_EQ(menu->firstRow, 1);
  Screen::Reset();
}

}  // namespace
}  // namespace sky
