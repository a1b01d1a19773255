#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class LaunchPad;
class Missile;
class ScrollingMessageController;
class UniverseManager;

// Everything that happened, newest first, each with its game time: every message the moment it
// reaches the message log (which keeps cycling its own few on its own timing), and what the log
// never shows: missile launches, hits on the bodies in play and the death of a body.
class MessageHistory : public Component {
  SKY_COMPONENT(MessageHistory)
 public:
  struct Entry {
    double gameTime = 0.0;  // game seconds since start-up
    std::string text;
  };

  Ref<ScrollingMessageController> log;
  Ref<UniverseManager> universe;  // its focus list: the bodies watched for hits and deaths
  Ref<LaunchPad> launchPad;       // its launches
  std::int32_t capacity = 200;    // entries kept; older ones go

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;  // a log set after creation is listened to from the first frame
  void OnDestroy() override;
  ~MessageHistory() override;
  // Watches the launch pad and the bodies.
  void Update() override;

  void Record(const std::string& text);
  const std::deque<Entry>& Entries() const { return entries; }  // newest first
  // Changes with every entry recorded, so a view redraws only when there is something new.
  std::uint64_t Revision() const { return revision; }
  // "mm:ss" below an hour, "h:mm:ss" from then on.
  static std::string FormatTime(double seconds);

 private:
  struct Watched {
    Ref<CelestialObject> body;
    std::string name;
    float health = 0.f;
    bool dead = false;
  };
  void WatchBodies();
  void Listen();

  std::deque<Entry> entries;
  std::uint64_t revision = 0;
  std::vector<Watched> watched;
  const void* watchedList = nullptr;  // the focus list the watch was made from
  std::size_t watchedCount = 0;
  Ref<Missile> lastMissile;
  struct Listener {  // a copy (a template clone) starts without the original's listener
    Hook<const std::string&>::Token token = 0;
    Ref<ScrollingMessageController> on;
    Listener() = default;
    Listener(const Listener&) {}
    Listener& operator=(const Listener&) { return *this; }
  } listener;
};

}  // namespace sky
