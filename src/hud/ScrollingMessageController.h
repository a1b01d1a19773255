#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace sky {

// A one-line log of recent events: shows one stored message at a time, steps to the next every
// displayDuration, wraps from the newest to the oldest, and retires the oldest every
// removalPeriod. Runs on real time, so it goes on while the game is paused.
class ScrollingMessageController : public Component {
  SKY_COMPONENT(ScrollingMessageController)
 public:
  Ref<Text> messageText;                 // where the line is shown; none: nothing runs per frame
  int messageMaxCount = 0;               // capacity; <= 0: unbounded
  float displayDuration = 2.f;           // real seconds per line
  float removalPeriod = 8.f;             // real seconds between retirements; <= 0: none
  bool showIndex = true;                 // "i/n: " or "i) " before the line
  bool showCount = true;                 // "i/n: " or "[n] " before the line
  std::vector<std::string> messageList;  // oldest first
  int currentIndex = 0;                  // message shown next
  float displayTimer = 0.f;              // real seconds to the next line change
  float removalTimer = 0.f;              // real seconds to the next retirement
  bool paused = false;
  Hook<const std::string&> MessageAdded;  // every message appended, the moment it is

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // Appends unless msg repeats the newest message and forcedToAdd is false.
  void AddMessage(const std::string& msg, bool forcedToAdd);
  // Every stored message also goes here (the runner prints them as "log: <message>").
  static void SetEcho(std::function<void(const std::string&)> sink);
  void ClearAllMessages();
  void Pause() { paused = true; }
  void Resume() { paused = false; }
  int GetMessageMaxCount() const { return messageMaxCount; }
  int GetMessageCount() const { return static_cast<int>(messageList.size()); }

  // The next line with its prefix; advances the cycle.
  std::string GetMessage(bool withIndex, bool withCount);
  void RemoveFirstMessage();
  void CompactMessageList();
  std::string ConcatenateMessages() const;

 private:
  static std::function<void(const std::string&)> echo;
};

}  // namespace sky
