#pragma once
#include <cstdint>
#include <string>

#include "common/MinMax.h"
#include "menus/MenuUserInterface.h"
#include "platform/Ref.h"

namespace sky {

class Slider;
class Text;

// Modal panel of three sliders bounding the random star-system generator: planets, moons per
// planet and energy. Every opening starts again from the defaults.
class MenuChaosParameters : public MenuUserInterface {
  SKY_COMPONENT(MenuChaosParameters)
 public:
  std::string title = "Chaos Parameters";
  std::string buttonText = "OK";
  MinMax energyMaxRange{100.f, 1000.f};
  MinMax planetMaxRange{1.f, 10.f};         // bounds truncated to whole numbers on the slider
  MinMax moonPerPlanetMaxRange{1.f, 10.f};  // bounds truncated to whole numbers on the slider
  float energyMaxDefault = 600.f;
  std::int32_t planetMaxDefault = 8;
  std::int32_t moonPerPlanetMaxDefault = 2;
  Ref<Text> txtTitle;
  Ref<Text> txtButton;
  Ref<Text> txtPlanetMax;
  Ref<Text> txtMoonPerPlanetMax;
  Ref<Text> txtEnergyMax;
  Ref<Slider> sldPlanetMax;
  Ref<Slider> sldMoonPerPlanetMax;
  Ref<Slider> sldEnergyMax;
  // Current limits; 0 until a slider reports a value.
  std::int32_t planetMax = 0;
  std::int32_t moonPerPlanetMax = 0;
  float energyMax = 0.f;
  float originalTimeScale = -1.f;  // saved when shown; negative: none

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void ShowMenu(bool tgt) override;

  std::int32_t GetPlanetMax() const { return planetMax; }
  std::int32_t GetMoonPerPlanetMax() const { return moonPerPlanetMax; }
  float GetEnergyMax() const { return energyMax; }

  // Value-changed listeners of the three sliders.
  void SetPlanetMax(float val);
  void SetMoonPerPlanetMax(float val);
  void SetEnergyMax(float val);

  void InitializeUI();
  void SetToDefault();
};

}  // namespace sky
