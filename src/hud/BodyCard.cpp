#include "hud/BodyCard.h"

#include <algorithm>
#include <cmath>

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {

void BodyCard::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("txtKind", txtKind);
  v("imHealthFill", imHealthFill);
  v("healthBar", healthBar);
  v("txtSatellites", txtSatellites);
  v("txtOrbit", txtOrbit);
  v("satelliteTag", satelliteTag);
  v("refreshPeriod", refreshPeriod);
  v("timer", timer);  // listed so that a dump read back refreshes when the session would have
}

CelestialObject* BodyCard::Parent(const CelestialObject& co) {
  for (Object* o = co.GetObject()->Parent(); o; o = o->Parent())
    if (auto* p = o->GetComponent<CelestialObject>()) return p;
  return nullptr;
}

BodyCard::Kind BodyCard::KindOf(const CelestialObject& co) {
  const CelestialObject* parent = Parent(co);
  if (!parent) return Kind::Host;
  return Parent(*parent) ? Kind::Moon : Kind::Planet;
}

void BodyCard::Set(Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

void BodyCard::ShowBar(bool shown, float share) {
  if (Image* fill = imHealthFill.Get()) fill->SetFillAmount(share);
  if (Object* bar = healthBar.Get(); bar && bar->ActiveSelf() != shown) bar->SetActive(shown);
}

void BodyCard::Update() {
  timer -= Time::UnscaledDeltaTime();
  if (timer > 0.f) return;
  timer = refreshPeriod;
  Refresh();
}

void BodyCard::Refresh() {
  const CelestialObject* co = universe ? universe->GetCurrentCO() : nullptr;
  if (!co) {
    Set(txtKind.Get(), "");
    Set(txtSatellites.Get(), "");
    Set(txtOrbit.Get(), "");
    ShowBar(false, 0.f);
    return;
  }
  static const char* const kinds[] = {"Host", "Planet", "Moon"};
  std::string kind = kinds[static_cast<int>(KindOf(*co))];
  const ItemHealth* health = co->body ? co->body->GetComponent<ItemHealth>() : nullptr;
  float share = 0.f;
  bool numbers = false;
  if (co->IsDestroyed()) {
    kind += ", destroyed";
  } else if (!health || health->IsImmortal()) {
    kind += ", immortal";  // a full bar would read as health that can still run down
  } else {
    numbers = true;
    const float h = std::max(health->health, 0.f);
    kind += ", health " + TextFormat::Fixed(h, 0) + " / " + TextFormat::Fixed(health->maxHealth, 0);
    share = health->maxHealth > 0.f ? h / health->maxHealth : 0.f;
  }
  Set(txtKind.Get(), kind);
  ShowBar(numbers, share);

  // Satellites hang on orbit pivots right below the body.
  int count = 0;
  float sum = 0.f, max = 0.f;
  for (const auto& pivot : co->GetObject()->Children()) {
    for (const auto& item : pivot->Children()) {
      if (item->tag != satelliteTag) continue;
      const auto at = static_cast<std::size_t>(count);
      if (at >= satelliteHealth.size()) satelliteHealth.resize(at + 1);
      ++count;
      if (const auto* h = satelliteHealth[at].Of(item.get())) {
        sum += std::max(h->health, 0.f);
        max += h->maxHealth;
      }
    }
  }
  Set(txtSatellites.Get(), count == 0 ? std::string("Satellites: none")
                                      : "Satellites: " + TextFormat::D(count) + ", health " +
                                            TextFormat::Fixed(sum, 0) + " / " + TextFormat::Fixed(max, 0));

  const CelestialObject* parent = Parent(*co);
  if (!parent) {
    Set(txtOrbit.Get(), "Orbit: none, the host");
    return;
  }
  const float distance = glm::length(co->GetObject()->Position() - parent->GetObject()->Position());
  // The ellipse as the orbit controller runs it (a minor diameter of 0 is derived there).
  const auto* orbit = co->GetObject()->Parent() ? co->GetObject()->Parent()->GetComponent<EllipticSpinController>()
                                                : nullptr;
  const float e = orbit ? UniverseManager::OrbitEccentricity(orbit->majorRadius, orbit->minorRadius)
                        : UniverseManager::OrbitEccentricity(co->orbitalMajorDiameter, co->orbitalMinorDiameter);
  Set(txtOrbit.Get(), "Orbit: " + TextFormat::Fixed(distance, 0) + " from " + parent->GetObject()->name + ", " +
                          TextFormat::Fixed(co->orbitalPeriod, 1) + " RPM, e=" + TextFormat::Fixed(e, 4));
}

}  // namespace sky
