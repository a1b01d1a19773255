#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class DisplayXYZ;
class UniverseManager;

// The meters of one panel, at most one shown. Stepping makes the next meter current and hands
// it to the universe controller, which feeds it; hiding deactivates every meter.
class MeterPanelManager : public Component {
  SKY_COMPONENT(MeterPanelManager)
 public:
  std::vector<Ref<DisplayXYZ>> meters;  // stepping order; an entry may be empty
  bool showInitially = true;
  Ref<UniverseManager> universeManager;
  std::int32_t meterIndex = -1;  // the current meter; -1 until the first frame chose one
  bool notShowingMeter = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;

  // Bound to buttons.
  void ProceedToNextMeter();  // only while a meter shows
  void ShowMeter(bool tgt);
  void ToggleShowingMeter();

  bool IsShowingMeter() const { return !notShowingMeter; }

 private:
  void SetCurrentMeter(DisplayXYZ* mtr);
  void DisableAllMeters();
  void EnableMeter(std::int32_t idx);
  void EnableMeter(DisplayXYZ* meter);
  static void ResetMeter(DisplayXYZ* meter);
  // The first set entry after `from`, counted round the list; the next one when none is set.
  std::int32_t NextSetIndex(std::int32_t from) const;
};

}  // namespace sky
