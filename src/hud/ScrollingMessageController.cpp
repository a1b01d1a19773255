/*
 * Cycles a list of messages through one text widget. AddMessage appends and trims from the front,
 * while Update runs two separate countdowns on unscaled time: one fetches the next line through
 * GetMessage, the other drops the oldest entry. currentIndex ties them together, since GetMessage
 * advances it and RemoveFirstMessage shifts it back to follow the message it pointed at. The echo
 * sink is static, so all instances share it.
 */
#include "hud/ScrollingMessageController.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "platform/Time.h"

namespace sky {

std::function<void(const std::string&)> ScrollingMessageController::echo;

void ScrollingMessageController::Fields(FieldVisitor& v) {
  v("messageText", messageText);
  v("messageMaxCount", messageMaxCount);
  v("displayDuration", displayDuration);
  v("removalPeriod", removalPeriod);
  v("showIndex", showIndex);
  v("showCount", showCount);
  v("messageList", messageList);
  v("currentIndex", currentIndex);
  v("displayTimer", displayTimer);
  v("removalTimer", removalTimer);
  v("paused", paused);
}

void ScrollingMessageController::Start() {
  if (Restoring()) return;  // the log's timers run on from the dump
  paused = false;
  displayTimer = 0.f;
  removalTimer = removalPeriod;
}

void ScrollingMessageController::Update() {
  Text* text = messageText.Get();
  // Pausing freezes both countdowns where they stand; AddMessage still appends.
  if (!text || paused) return;
  const float dt = Time::UnscaledDeltaTime();
  // Test before subtracting: after a reset to 0 the first line shows on the second frame.
  if (displayTimer < 0.f) {
    // An empty list yields an empty string, so a retired last message leaves the screen at the
    // next line change, not at once.
    text->text = GetMessage(showIndex, showCount);
    displayTimer = displayDuration;
  } else {
    displayTimer -= dt;
  }
  if (removalPeriod <= 0.f) return;
  if (removalTimer < 0.f) {
    // The countdown also runs while the list is empty, so a message that arrives late in a period
    // is retired before a full removalPeriod has passed.
    RemoveFirstMessage();
    removalTimer = removalPeriod;
  } else {
    removalTimer -= dt;
  }
}

void ScrollingMessageController::AddMessage(const std::string& msg, bool forcedToAdd) {
  bool isNew = true;
  if (messageList.empty()) {
    currentIndex = 0;
  } else {
    // Only the newest entry is compared: A, B, A stores all three.
    isNew = msg != messageList.back();
  }
  if (!isNew && !forcedToAdd) return;
  messageList.push_back(msg);
  if (echo) echo(msg);
  CompactMessageList();
  // Invoked after the trim, so listeners find the list already within its limit.
  MessageAdded.Invoke(msg);
}

void ScrollingMessageController::SetEcho(std::function<void(const std::string&)> sink) { echo = std::move(sink); }

void ScrollingMessageController::ClearAllMessages() {
  messageList.clear();
  if (Text* text = messageText.Get()) text->text.clear();
  currentIndex = 0;
  displayTimer = 0.f;
  removalTimer = removalPeriod;
}

std::string ScrollingMessageController::GetMessage(bool withIndex, bool withCount) {
  if (messageList.empty()) return {};
  const int n = static_cast<int>(messageList.size());
  // The index is public and is also visited by Fields, so it may lie outside the list here.
  currentIndex = std::clamp(currentIndex, 0, n - 1);
  const std::string i = TextFormat::D(currentIndex + 1);
  const std::string count = TextFormat::D(n);
  std::string line;
  if (withIndex && withCount) {
    line = i + "/" + count + ": ";
  } else if (withIndex) {
    line = i + ") ";
  } else if (withCount) {
    line = "[" + count + "] ";
  }
  line += messageList[static_cast<std::size_t>(currentIndex)];
  // With three messages the index runs 0, 1, 2, 0.
  currentIndex = (currentIndex + 1) % n;
  return line;
}

void ScrollingMessageController::RemoveFirstMessage() {
  if (messageList.empty()) return;
  messageList.erase(messageList.begin());
  // The entries move down by one: a next message at 2 is now at 1. At 0 the next message was the
  // one removed, and 0 now names its successor.
  currentIndex = std::max(0, currentIndex - 1);
}

void ScrollingMessageController::CompactMessageList() {
  if (messageList.empty() || messageMaxCount <= 0) return;
  while (static_cast<int>(messageList.size()) > messageMaxCount) RemoveFirstMessage();
}

std::string ScrollingMessageController::ConcatenateMessages() const {
  std::string all;
  for (const std::string& m : messageList) {
    if (!all.empty()) all += "; ";
    all += m;
  }
  return all;
}

}  // namespace sky
