#include "menus/MenuChaosParameters.h"

#include <cmath>
#include <limits>

#include "common/TextFormat.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(MenuChaosParameters) {
  ops.Add("ShowMenu", &MenuChaosParameters::ShowMenu);
  ops.Add("SetPlanetMax", &MenuChaosParameters::SetPlanetMax);
  ops.Add("SetMoonPerPlanetMax", &MenuChaosParameters::SetMoonPerPlanetMax);
  ops.Add("SetEnergyMax", &MenuChaosParameters::SetEnergyMax);
}

namespace {
// Toward zero, kept inside the 32-bit range (NaN reads 0) so no slider value is undefined.
std::int32_t TruncateToInt(float val) {
  if (std::isnan(val)) return 0;
  const double t = std::trunc(static_cast<double>(val));
  if (t <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (t >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

// Maximum before minimum, then the value; each step may fire the value-changed listeners.
void Configure(Slider* slider, float min, float max, float value) {
  if (!slider) return;
  slider->SetMaxValue(max);
  slider->SetMinValue(min);
  slider->SetValue(value);
}
}  // namespace

void MenuChaosParameters::Fields(FieldVisitor& v) {
  v("title", title);
  v("buttonText", buttonText);
  v("energyMaxRange", energyMaxRange);
  v("planetMaxRange", planetMaxRange);
  v("moonPerPlanetMaxRange", moonPerPlanetMaxRange);
  v("energyMaxDefault", energyMaxDefault);
  v("planetMaxDefault", planetMaxDefault);
  v("moonPerPlanetMaxDefault", moonPerPlanetMaxDefault);
  v("txtTitle", txtTitle);
  v("txtButton", txtButton);
  v("txtPlanetMax", txtPlanetMax);
  v("txtMoonPerPlanetMax", txtMoonPerPlanetMax);
  v("txtEnergyMax", txtEnergyMax);
  v("sldPlanetMax", sldPlanetMax);
  v("sldMoonPerPlanetMax", sldMoonPerPlanetMax);
  v("sldEnergyMax", sldEnergyMax);
  v("planetMax", planetMax);
  v("moonPerPlanetMax", moonPerPlanetMax);
  v("energyMax", energyMax);
  v("originalTimeScale", originalTimeScale);
}

void MenuChaosParameters::Start() {
  if (txtTitle) txtTitle->text = title;
  if (txtButton) txtButton->text = buttonText;
  if (!Restoring()) InitializeUI();  // the player's limits are in the dump
}

void MenuChaosParameters::ShowMenu(bool tgt) {
  // Showing an open menu again would save its own 0 and leave the game paused after closing,
  // so only the opening saves; every show still resets the sliders.
  const bool wasShown = IsShown();
  GetObject()->SetActive(tgt);
  if (tgt) {
    if (!wasShown) HoldTime(originalTimeScale);
    SetToDefault();
  } else {
    RestoreTime(originalTimeScale);
  }
}

void MenuChaosParameters::InitializeUI() {
  Configure(sldPlanetMax.Get(), std::trunc(planetMaxRange.Min()), std::trunc(planetMaxRange.Max()),
            static_cast<float>(planetMaxDefault));
  Configure(sldMoonPerPlanetMax.Get(), std::trunc(moonPerPlanetMaxRange.Min()), std::trunc(moonPerPlanetMaxRange.Max()),
            static_cast<float>(moonPerPlanetMaxDefault));
  Configure(sldEnergyMax.Get(), energyMaxRange.Min(), energyMaxRange.Max(), energyMaxDefault);
}

void MenuChaosParameters::SetToDefault() {
  if (sldPlanetMax) sldPlanetMax->SetValue(static_cast<float>(planetMaxDefault));
  if (sldMoonPerPlanetMax) sldMoonPerPlanetMax->SetValue(static_cast<float>(moonPerPlanetMaxDefault));
  if (sldEnergyMax) sldEnergyMax->SetValue(energyMaxDefault);
}

void MenuChaosParameters::SetPlanetMax(float val) {
  planetMax = TruncateToInt(val);
  if (txtPlanetMax) txtPlanetMax->text = TextFormat::D(planetMax);
}

void MenuChaosParameters::SetMoonPerPlanetMax(float val) {
  moonPerPlanetMax = TruncateToInt(val);
  if (txtMoonPerPlanetMax) txtMoonPerPlanetMax->text = TextFormat::D(moonPerPlanetMax);
}

void MenuChaosParameters::SetEnergyMax(float val) {
  energyMax = val;
  if (txtEnergyMax) txtEnergyMax->text = TextFormat::Fixed(energyMax, 2);
}

}  // namespace sky
