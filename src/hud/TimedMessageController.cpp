/*
 * Shows a message and counts one pending expiry for it. Each DelayedRetireMessage lowers the count
 * when its delay ends, and Update clears the text and hides its object once the count is no longer
 * above zero. The count decides, not the latest timer: a 1-second message shown right after a
 * 5-second one stays for about 5 seconds.
 */
#include "hud/TimedMessageController.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace sky {

void TimedMessageController::Fields(FieldVisitor& v) {
  v("messageText", messageText);
  v("messageCount", messageCount);
}

void TimedMessageController::Awake() {
  Text* t = messageText.Get();
  if (!t || Restoring()) return;  // a dump holds the message on show
  t->text.clear();
  resetCount();
  t->GetObject()->SetActive(false);
}

void TimedMessageController::ShowTimedMessage(const std::string& txt, float duration) {
  Text* t = messageText.Get();
  if (!t) return;
  increaseCount();
  t->text = txt;
  // Must come before the hierarchy test, which an inactive object would fail.
  t->GetObject()->SetActive(true);
  // Under a hidden parent the message stays up with no expiry of its own.
  if (!t->GetObject()->ActiveInHierarchy()) return;
  std::erase_if(pendingExpiries, [](const Routine& r) { return r.Done(); });
  pendingExpiries.push_back(DelayedRetireMessage(duration));
}

Routine TimedMessageController::DelayedRetireMessage(float delay) {
  co_await WaitSeconds{delay};
  decreaseCount();
}

void TimedMessageController::Update() {
  Text* t = messageText.Get();
  if (!t) return;
  if (checkCount() > 0 || t->text.empty()) return;
  t->text.clear();
  resetCount();
  t->GetObject()->SetActive(false);
}

void TimedMessageController::Reset() {
  // A routine left running would later lower the count of a newer message and end it early.
  for (Routine& r : pendingExpiries) r.Stop();
  pendingExpiries.clear();
  // The text is left alone here; Update finds the count at 0 and clears it on its next run.
  resetCount();
}

void TimedMessageController::increaseCount() {
  std::lock_guard lock(countToken.mutex);
  ++messageCount;
}

void TimedMessageController::decreaseCount() {
  std::lock_guard lock(countToken.mutex);
  --messageCount;
}

void TimedMessageController::resetCount() {
  std::lock_guard lock(countToken.mutex);
  messageCount = 0;
}

std::int32_t TimedMessageController::checkCount() {
  std::lock_guard lock(countToken.mutex);
  return messageCount;
}

}  // namespace sky
