/*
 * Shows one meter of a list at a time and steps round it. Making a meter current hides the others,
 * zeroes its readings and hands it to the universe manager; showing and hiding only switch
 * activation and keep the index, so the same meter comes back with its readings untouched by this
 * class.
 */
#include "hud/MeterPanelManager.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/DisplayXYZ.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(MeterPanelManager) {
  ops.Add("ProceedToNextMeter", &MeterPanelManager::ProceedToNextMeter);
  ops.Add("ToggleShowingMeter", &MeterPanelManager::ToggleShowingMeter);
}

void MeterPanelManager::Fields(FieldVisitor& v) {
  v("meters", meters);
  v("showInitially", showInitially);
  v("universeManager", universeManager);
  v("meterIndex", meterIndex);
  v("notShowingMeter", notShowingMeter);
}

void MeterPanelManager::Start() {
  if (!universeManager || meters.empty() || Restoring()) return;  // the meter shown is in the dump
  // Searching from -1 makes entry 0 the first one tried.
  meterIndex = NextSetIndex(-1);
  SetCurrentMeter(meters[static_cast<std::size_t>(meterIndex)].Get());
  // The meter was activated just above, so a false value hides it again while it stays the
  // manager's current meter.
  ShowMeter(showInitially);
}

void MeterPanelManager::SetCurrentMeter(DisplayXYZ* mtr) {
  // Comes first because it also sets the hidden flag, which EnableMeter then clears; a null meter
  // leaves the panel hidden.
  DisableAllMeters();
  if (!mtr) return;
  EnableMeter(mtr);
  ResetMeter(mtr);
  if (UniverseManager* um = universeManager.Get()) um->SetXYZMeter(mtr);
}

void MeterPanelManager::DisableAllMeters() {
  for (const auto& m : meters)
    if (m) m->GetObject()->SetActive(false);
  notShowingMeter = true;
}

void MeterPanelManager::EnableMeter(DisplayXYZ* meter) {
  if (!meter) return;
  meter->GetObject()->SetActive(true);
  notShowingMeter = false;
}

void MeterPanelManager::EnableMeter(std::int32_t idx) {
  // An index of -1 or past the end changes nothing.
  if (idx < 0 || idx >= static_cast<std::int32_t>(meters.size())) return;
  EnableMeter(meters[static_cast<std::size_t>(idx)].Get());
  meterIndex = idx;
}

void MeterPanelManager::ResetMeter(DisplayXYZ* meter) {
  if (!meter) return;
  meter->SetX(0.f);
  meter->SetY(0.f);
  meter->SetZ(0.f);
}

std::int32_t MeterPanelManager::NextSetIndex(std::int32_t from) const {
  // An empty entry would hide the panel with nothing to step on from, so it is passed over.
  const auto n = static_cast<std::int32_t>(meters.size());
  for (std::int32_t step = 1; step <= n; ++step) {
    // With three entries and the first empty, stepping from 2 tries 0, then returns 1. The last
    // step is `from` itself, so a lone meter follows itself. The list must not be empty.
    const std::int32_t i = ((from + step) % n + n) % n;
    if (meters[static_cast<std::size_t>(i)]) return i;
  }
  return ((from + 1) % n + n) % n;
}

void MeterPanelManager::ShowMeter(bool tgt) {
  if (tgt)
    EnableMeter(meterIndex);
  else
    DisableAllMeters();
}

void MeterPanelManager::ToggleShowingMeter() {
  if (notShowingMeter)
    EnableMeter(meterIndex);
  else
    DisableAllMeters();
}

void MeterPanelManager::ProceedToNextMeter() {
  if (notShowingMeter || meterIndex < 0) return;
  meterIndex = NextSetIndex(meterIndex);
  SetCurrentMeter(meters[static_cast<std::size_t>(meterIndex)].Get());
}

}  // namespace sky
