/*
 * Keeps a capped list of timed texts, fed from two sides that both end in Record. The message log
 * pushes its texts through a callback, while Update polls the launch pad and the watched bodies
 * and compares them with what it saw last. Several hits on one body between two updates therefore
 * make one entry.
 */
#include "hud/MessageHistory.h"

#include <cmath>
#include <cstdio>

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "damage/LaunchPad.h"
#include "damage/Missile.h"
#include "hud/ScrollingMessageController.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void MessageHistory::Fields(FieldVisitor& v) {
  v("log", log);
  v("universe", universe);
  v("launchPad", launchPad);
  v("capacity", capacity);
}

void MessageHistory::Awake() { Listen(); }

void MessageHistory::Start() { Listen(); }

void MessageHistory::Listen() {
  // Awake and Start both come here, so the check on the held log keeps one message from being
  // recorded twice.
  if (ScrollingMessageController* l = log.Get(); l && !listener.on) {
    listener.token = l->MessageAdded.Add([this](const std::string& msg) { Record(msg); });
    listener.on = l;
  }
}

void MessageHistory::OnDestroy() {
  // Removes from the log that was subscribed to, which need not be the one the field names now.
  // Clearing it lets the destructor repeat this call harmlessly.
  if (ScrollingMessageController* l = listener.on.Get()) l->MessageAdded.Remove(listener.token);
  listener.on = nullptr;
}

MessageHistory::~MessageHistory() { OnDestroy(); }

void MessageHistory::Record(const std::string& text) {
  // With a capacity of zero or less the entry is dropped again at once, yet the revision still
  // rises.
  entries.push_front({Time::GameTime(), text});
  while (static_cast<std::int32_t>(entries.size()) > std::max<std::int32_t>(capacity, 0)) entries.pop_back();
  ++revision;
}

std::string MessageHistory::FormatTime(double seconds) {
  // 125.9 gives 125 and "02:05"; 3725 gives "1:02:05". Negative and NaN times read as "00:00".
  const long long total = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char buffer[32];
  if (total < 3600)
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", total / 60, total % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buffer;
}

void MessageHistory::WatchBodies() {
  UniverseManager* um = universe.Get();
  const auto* list = um ? &um->CyclingCOList() : nullptr;
  if (!list) {
    watched.clear();
    watchedList = nullptr;
    return;
  }
  // A new galaxy (or a list that grew) starts a new watch; what the old one saw is kept.
  if (list == watchedList && list->size() == watchedCount) return;
  watchedList = list;
  watchedCount = list->size();
  watched.clear();
  for (const Ref<CelestialObject>& ref : *list) {
    const CelestialObject* co = ref.Get();
    if (!co) continue;
    Watched w;
    w.body = ref;
    // The name is copied because the death may be noticed only once the object is gone.
    w.name = co->GetObject()->name;
    const ItemHealth* h = co->body ? co->body->GetComponent<ItemHealth>() : nullptr;
    w.health = h ? h->health : 0.f;
    // A body already destroyed when the watch starts is never announced.
    w.dead = co->IsDestroyed();
    watched.push_back(std::move(w));
  }
}

void MessageHistory::Update() {
  if (LaunchPad* pad = launchPad.Get()) {
    Missile* m = pad->missile.Get();
    if (m && m != lastMissile.Get()) {
      const CelestialObject* target = universe ? universe->GetCurrentCO() : nullptr;
      Record("Missile " + m->GetObject()->name + " launched" +
             (target ? " at " + target->GetObject()->name : std::string()));
    }
    lastMissile = m;
  }
  // Runs before the comparison, so a fresh watch starts from current health and reports no earlier
  // damage.
  WatchBodies();
  for (Watched& w : watched) {
    if (w.dead) continue;
    const CelestialObject* co = w.body.Get();
    const ItemHealth* h = co && co->body ? co->body->GetComponent<ItemHealth>() : nullptr;
    if (h && h->health < w.health) {
      Record("Hit: " + w.name + ", health " + TextFormat::Fixed(std::max(h->health, 0.f), 0) + " of " +
             TextFormat::Fixed(h->maxHealth, 0));
    }
    // Healing moves the baseline too: after 80, 65, 90, a fall to 85 counts as a hit.
    if (h) w.health = h->health;
    if (!co || co->IsDestroyed()) {
      w.dead = true;
      Record(w.name + " destroyed");
    }
  }
}

}  // namespace sky
