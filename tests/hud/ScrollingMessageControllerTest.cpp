#include <string>
#include <vector>

#include "hud/ScrollingMessageController.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MessageLog : public test::SceneFixture {
 protected:
  void SetUp() override {
    Object* o = scene->CreateObject("log");
    text = scene->CreateObject("line", o)->AddComponent<Text>();
    log = o->AddComponent<ScrollingMessageController>();
    log->messageText = text;
  }
  void Add(std::initializer_list<const char*> messages) {
    for (const char* m : messages) log->AddMessage(m, false);
  }
  // Runs `seconds` of real time in frames of dt and returns every new line the widget showed.
  std::vector<std::string> Watch(float seconds, float dt = 0.125f) {
    std::vector<std::string> shown;
    std::string last = text->text;
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
      Frames(1, dt);
      if (text->text != last) shown.push_back(last = text->text);
    }
    return shown;
  }

  Text* text = nullptr;
  ScrollingMessageController* log = nullptr;
};

TEST_F(MessageLog, CyclesThroughTheLogWithIndexAndCountAndWrapsToTheOldest) {
  Add({"a", "b", "c"});
  Frames(1);
  EXPECT_EQ(text->text, "");  // the timer is tested before it runs down
  Frames(1);
  EXPECT_EQ(text->text, "1/3: a");
  // Before the first retirement at 8 s: a line every 2 s.
  const auto shown = Watch(7.5f);
  EXPECT_EQ(shown, (std::vector<std::string>{"2/3: b", "3/3: c", "1/3: a"}));
}

TEST_F(MessageLog, PrefixFollowsTheTwoSwitches) {
  struct Case {
    bool index, count;
    const char* line;
  };
  for (const Case& k :
       std::vector<Case>{{true, true, "2/3: b"}, {true, false, "2) b"}, {false, true, "[3] b"}, {false, false, "b"}}) {
    SCOPED_TRACE(k.line);
    log->ClearAllMessages();
    Add({"a", "b", "c"});
    log->GetMessage(k.index, k.count);
    EXPECT_EQ(log->GetMessage(k.index, k.count), k.line);
  }
  log->ClearAllMessages();
  EXPECT_EQ(log->GetMessage(true, true), "");
}

TEST_F(MessageLog, RepeatOfTheNewestIsDroppedUnlessForced) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> adds;
    std::vector<std::string> stored;
  };
  const std::vector<Case> cases = {
      {"twice in a row", {{"a", false}, {"a", false}}, {"a"}},
      {"not the newest", {{"a", false}, {"b", false}, {"a", false}}, {"a", "b", "a"}},
      {"forced", {{"a", false}, {"a", true}}, {"a", "a"}},
      {"case counts", {{"a", false}, {"A", false}}, {"a", "A"}},
      {"empty text once", {{"", false}, {"", false}}, {""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log->ClearAllMessages();
    for (const auto& [msg, forced] : k.adds) log->AddMessage(msg, forced);
    EXPECT_EQ(log->messageList, k.stored);
    EXPECT_EQ(log->GetMessageCount(), static_cast<int>(k.stored.size()));
  }
}

TEST_F(MessageLog, CapacityRetiresTheOldestAndKeepsTheCycleOnItsMessage) {
  struct Case {
    int maxCount;
    int advances;  // lines composed before the fourth message
    std::vector<std::string> stored;
    int index;
  };
  const std::vector<Case> cases = {
      {3, 2, {"b", "c", "d"}, 1},  // "c" was next and still is
      {3, 0, {"b", "c", "d"}, 0},  // never below 0
      {0, 2, {"a", "b", "c", "d"}, 2}, {-1, 1, {"a", "b", "c", "d"}, 1}, {1, 2, {"d"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "max " << k.maxCount << " advances " << k.advances);
    log->ClearAllMessages();
    log->messageMaxCount = 0;
    Add({"a", "b", "c"});
    log->messageMaxCount = k.maxCount;
    for (int i = 0; i < k.advances; ++i) log->GetMessage(false, false);
    log->AddMessage("d", false);
    EXPECT_EQ(log->messageList, k.stored);
    EXPECT_EQ(log->currentIndex, k.index);
    EXPECT_EQ(log->GetMessageMaxCount(), k.maxCount);
  }
  // An empty log starts its cycle at the first message again.
  log->ClearAllMessages();
  log->currentIndex = 5;
  log->AddMessage("x", false);
  EXPECT_EQ(log->currentIndex, 0);
}

TEST_F(MessageLog, RetiresOnRealTimeWhileTheGameIsPaused) {
  Time::SetTimeScale(0.f);
  Add({"a", "b", "c"});
  struct Step {
    float until;  // seconds of real time since the start
    int count;
  };
  float t = 0.f;
  // Every 8 s, give or take the two frames the timer test costs.
  for (const Step& s : std::vector<Step>{{8.f, 3}, {8.5f, 2}, {16.25f, 2}, {16.75f, 1}, {24.5f, 1}}) {
    Watch(s.until - t);
    t = s.until;
    EXPECT_EQ(log->GetMessageCount(), s.count) << "at " << t << " s";
  }
  // Retiring the last message leaves the screen alone; the next line change blanks it.
  const std::string lastLine = text->text;
  EXPECT_EQ(lastLine, "1/1: c");
  int frames = 0;
  while (log->GetMessageCount() > 0 && frames++ < 40) Frames(1, 0.125f);
  ASSERT_EQ(log->GetMessageCount(), 0);
  EXPECT_EQ(text->text, lastLine);
  EXPECT_EQ(Watch(2.5f), (std::vector<std::string>{""}));
  EXPECT_EQ(Time::GameTime(), 0.0);
}

TEST_F(MessageLog, LongFramesCountInFullTowardsRetirement) {
  Add({"a", "b", "c"});
  // Half-second frames: the 8 s count-down runs out after 16 of them, the test costs two more.
  Watch(8.5f, 0.5f);
  EXPECT_EQ(log->GetMessageCount(), 3);
  Watch(0.5f, 0.5f);
  EXPECT_EQ(log->GetMessageCount(), 2) << "retired at 9 s of real time";
}

TEST_F(MessageLog, NoTimedRetirementWithoutAPositivePeriodOrAWidgetOrWhilePaused) {
  struct Case {
    const char* what;
    float removalPeriod;
    bool widget;
    bool pause;
    bool lineChanges;
  };
  const std::vector<Case> cases = {
      {"period 0", 0.f, true, false, true},
      {"negative period", -3.f, true, false, true},
      {"no widget", 8.f, false, false, false},
      {"paused", 8.f, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Object* o = scene->CreateObject(k.what);
    Text* line = o->AddComponent<Text>();
    auto* other = o->AddComponent<ScrollingMessageController>();
    other->removalPeriod = k.removalPeriod;
    if (k.widget) other->messageText = line;
    other->AddMessage("a", false);
    other->AddMessage("b", false);
    Frames(1, 0.1f);  // first frame clears the pause flag, so pause after it
    if (k.pause) other->Pause();
    const std::string before = line->text;
    Frames(300, 0.1f);
    EXPECT_EQ(other->GetMessageCount(), 2);
    EXPECT_EQ(line->text != before, k.lineChanges);
    other->AddMessage("c", false);  // storing works in every case
    EXPECT_EQ(other->GetMessageCount(), 3);
    other->Resume();
  }
}

TEST_F(MessageLog, ClearEmptiesBlanksAndRestartsBothTimers) {
  log->removalPeriod = 5.f;
  Add({"a", "b"});
  Watch(3.f);
  ASSERT_NE(text->text, "");
  log->Pause();
  log->ClearAllMessages();
  EXPECT_EQ(log->GetMessageCount(), 0);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(log->currentIndex, 0);
  EXPECT_EQ(log->displayTimer, 0.f);
  EXPECT_EQ(log->removalTimer, 5.f);
  EXPECT_TRUE(log->paused);  // left as it was
}

TEST_F(MessageLog, ConcatenatesOldestFirst) {
  EXPECT_EQ(log->ConcatenateMessages(), "");
  Add({"a", "b", "c"});
  EXPECT_EQ(log->ConcatenateMessages(), "a; b; c");
}

}  // namespace
}  // namespace sky
