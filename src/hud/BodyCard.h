#pragma once
#include <string>
#include <vector>

#include "platform/CachedComponent.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class Image;
class ItemHealth;
class Object;
class Text;
class UniverseManager;

// What the body in focus is, under its name: its kind (host, planet or moon), its health as a
// bar with its numbers (or "immortal"), the satellites round it with their health together, and
// its orbit (distance to the body it circles, speed, eccentricity). Refreshed a few times a
// second of real time, so a refill or a hit shows at once without a pass over every satellite
// every frame.
class BodyCard : public Component {
  SKY_COMPONENT(BodyCard)
 public:
  Ref<UniverseManager> universe;
  Ref<Text> txtKind;        // kind and health numbers
  Ref<Image> imHealthFill;  // filled horizontally by the health's share of its maximum
  Ref<Object> healthBar;    // the fill with its backing: shown only beside health numbers
  Ref<Text> txtSatellites;
  Ref<Text> txtOrbit;
  std::string satelliteTag = "Satellite";
  float refreshPeriod = 0.25f;  // real seconds between refreshes

  void Fields(FieldVisitor& v) override;
  void Update() override;
  // Fills the texts for the body in focus now.
  void Refresh();

  enum class Kind { Host, Planet, Moon };
  static Kind KindOf(const CelestialObject& co);
  // The body `co` circles: the nearest body above it; none for a host.
  static CelestialObject* Parent(const CelestialObject& co);

 private:
  static void Set(Text* text, const std::string& value);
  void ShowBar(bool shown, float share);
  float timer = 0.f;

  // Each satellite's health by its place in the refresh's walk: a swarm would otherwise search
  // every satellite's components a few times a second.
  std::vector<CachedComponent<const ItemHealth>> satelliteHealth;
};

}  // namespace sky
