#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace sky {

class Text;

// One short message at a time: shown at once, cleared on the first frame after every pending
// expiry (game seconds) has run. A later message replaces the text and extends its life.
class TimedMessageController : public Component {
  SKY_COMPONENT(TimedMessageController)
 public:
  static constexpr float defaultDuration = 3.f;  // game seconds

  Ref<Text> messageText;          // its object is active only while a message is up
  std::int32_t messageCount = 0;  // shown messages whose expiry is still pending

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void ShowTimedMessage(const std::string& txt) { ShowTimedMessage(txt, defaultDuration); }
  void ShowTimedMessage(const std::string& txt, float duration);  // game seconds
  // Drops every pending expiry too, so a message shown next lives its whole duration.
  void Reset();

  std::int32_t checkCount();

 private:
  void increaseCount();
  void decreaseCount();
  void resetCount();
  Routine DelayedRetireMessage(float delay);

  // Never contended (everything runs on the main thread); a copy gets a lock of its own.
  struct LockToken {
    std::mutex mutex;
    LockToken() = default;
    LockToken(const LockToken&) {}
    LockToken& operator=(const LockToken&) { return *this; }
  };
  LockToken countToken;
  std::vector<Routine> pendingExpiries;  // finished ones are dropped when the next one starts
};

}  // namespace sky
