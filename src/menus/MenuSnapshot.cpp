#include "menus/MenuSnapshot.h"

#include <cmath>

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "orbits/CelestialObject.h"
#include "platform/Clock.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {
constexpr const char* kDatePattern = "yyyy/MM/dd-hh:mm:ss";

// Whole hours of the standard offset, toward zero: +5:30 gives 5, -3:30 gives -3.
int OffsetWholeHours() {
  const double h = Clock::StandardOffsetHours();
  if (!std::isfinite(h)) return 0;
  return static_cast<int>(std::trunc(h));
}

bool SameSecond(const DateTime& a, const DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}
}  // namespace

void MenuSnapshot::Fields(FieldVisitor& v) {
  v("universeManager", universeManager);
  v("useUTC", useUTC);
  v("txtCelestialObject", txtCelestialObject);
  v("txtDateTime", txtDateTime);
}

void MenuSnapshot::Update() { DisplayInfo(); }

void MenuSnapshot::ShowMenu(bool tgt) {
  if (tgt == IsShown()) return;
  // Filled before it shows, so a capture taken this frame carries the current texts.
  if (tgt) DisplayInfo();
  GetObject()->SetActive(tgt);
}

void MenuSnapshot::DisplayInfo() {
  DisplayDateTime();
  DisplayCelestialObject();
}

std::string MenuSnapshot::FormatDateTime(bool utc) {
  if (utc) return TextFormat::Date(Clock::UtcNow(), std::string("UTC ") + kDatePattern);
  return "UTC" + TextFormat::Signed(OffsetWholeHours()) +
         TextFormat::Date(Clock::LocalNow(), std::string(" ") + kDatePattern);
}

void MenuSnapshot::DisplayDateTime() {
  Text* widget = txtDateTime.Get();
  if (!widget) return;
  Shown now{useUTC ? Clock::UtcNow() : Clock::LocalNow(), useUTC ? 0 : OffsetWholeHours(), useUTC, widget};
  if (haveShown && SameSecond(now.when, lastShown.when) && now.offsetHours == lastShown.offsetHours &&
      now.utc == lastShown.utc && now.widget == lastShown.widget)
    return;
  widget->text = FormatDateTime(useUTC);
  lastShown = now;
  haveShown = true;
}

void MenuSnapshot::DisplayCelestialObject() {
  // Without a galaxy or a focus the previous line stays.
  UniverseManager* um = universeManager.Get();
  Text* widget = txtCelestialObject.Get();
  if (!um || !widget) return;
  CelestialObject* body = um->GetCurrentCO();
  GalaxyManager* galaxy = um->currentGalaxyManager.Get();
  if (!body || !galaxy) return;
  bodyLine.assign(body->GetNameID());
  bodyLine += " @ ";
  bodyLine += galaxy->IDName;
  if (widget->text != bodyLine) widget->text = bodyLine;
}

}  // namespace sky
