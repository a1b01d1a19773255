/*
 * Checks the panel whose sliders set upper limits for planets, moons per planet and energy. The
 * first frame and each opening push the defaults into the sliders. A slider clamps its value and
 * reports it through onValueChanged to a setter, which stores the limit and rewrites the text
 * beside it. Planet and moon limits are whole numbers cut toward zero, while energy stays a float
 * shown with two decimals.
 */
#include <string>
#include <vector>

#include "menus/MenuChaosParameters.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// The panel as the scene lays it out: three sliders bound to the setters, five texts.
class MenuChaosParametersTest : public test::SceneFixture {
 protected:
  MenuChaosParametersTest() {
    panel = scene->CreateObject("Chaos Parameters");
    // Keeping the panel hidden holds back its first frame, so a test can still change ranges and
    // defaults before Open applies them.
    panel->SetActive(false);
    menu = panel->AddComponent<MenuChaosParameters>();
    planet = AddSlider("Planets");
    moon = AddSlider("Moons");
    energy = AddSlider("Energy");
    planet->onValueChanged.Add([this](float v) { menu->SetPlanetMax(v); });
    moon->onValueChanged.Add([this](float v) { menu->SetMoonPerPlanetMax(v); });
    energy->onValueChanged.Add([this](float v) { menu->SetEnergyMax(v); });
    menu->sldPlanetMax = planet;
    menu->sldMoonPerPlanetMax = moon;
    menu->sldEnergyMax = energy;
    menu->txtTitle = AddText("Title");
    menu->txtButton = AddText("ButtonCaption");
    menu->txtPlanetMax = AddText("PlanetRead");
    menu->txtMoonPerPlanetMax = AddText("MoonRead");
    menu->txtEnergyMax = AddText("EnergyRead");
  }

  Slider* AddSlider(const char* name) { return scene->CreateObject(name, panel)->AddComponent<Slider>(); }
  Text* AddText(const char* name) { return scene->CreateObject(name, panel)->AddComponent<Text>(); }
  // Shown once and through its first frame.
  void Open() {
    menu->ShowMenu(true);
    Frames(1);
  }

  Object* panel = nullptr;
  MenuChaosParameters* menu = nullptr;
  Slider* planet = nullptr;
  Slider* moon = nullptr;
  Slider* energy = nullptr;
};

TEST_F(MenuChaosParametersTest, LimitsAreZeroUntilASliderReports) {
  // Adding sliders and binding them reports nothing by itself, so the getters still hold their
  // initial zeros.
  EXPECT_EQ(menu->GetPlanetMax(), 0);
  EXPECT_EQ(menu->GetMoonPerPlanetMax(), 0);
  EXPECT_EQ(menu->GetEnergyMax(), 0.f);
}

TEST_F(MenuChaosParametersTest, FirstFrameWritesCaptionsRangesAndDefaults) {
  Open();
  EXPECT_EQ(menu->txtTitle->text, "Chaos Parameters");
  EXPECT_EQ(menu->txtButton->text, "OK");
  EXPECT_EQ(planet->MinValue(), 1.f);
  EXPECT_EQ(planet->MaxValue(), 10.f);
  EXPECT_EQ(energy->MinValue(), 100.f);
  EXPECT_EQ(energy->MaxValue(), 1000.f);
  EXPECT_EQ(menu->GetPlanetMax(), 8);
  EXPECT_EQ(menu->GetMoonPerPlanetMax(), 2);
  EXPECT_EQ(menu->GetEnergyMax(), 600.f);
  EXPECT_EQ(menu->txtPlanetMax->text, "8");
  EXPECT_EQ(menu->txtMoonPerPlanetMax->text, "2");
  EXPECT_EQ(menu->txtEnergyMax->text, "600.00");
}

// Holds the three ranges given to the menu and the slider bounds expected from them. Only the
// planet and moon bounds are cut to whole numbers.
struct RangeCase {
  const char* name;
  MinMax planetRange, moonRange, energyRange;
  float planetMin, planetMax, moonMin, moonMax, energyMin, energyMax;
};

TEST_F(MenuChaosParametersTest, WholeNumberBoundsAreTruncatedTowardZero) {
  // Cutting goes toward zero, not down: -2.5 becomes -2 and -0.9 becomes 0, while 10.9 becomes 10.
  // Energy bounds such as -50.25 pass through unchanged.
  const std::vector<RangeCase> cases = {
      {"fractions above", {1.7f, 10.9f}, {0.2f, 4.99f}, {100.5f, 999.75f}, 1, 10, 0, 4, 100.5f, 999.75f},
      {"negative lower bound", {-2.5f, 3.9f}, {-0.9f, 2.1f}, {-50.25f, 50.25f}, -2, 3, 0, 2, -50.25f, 50.25f},
      {"already whole", {2, 6}, {1, 1}, {10, 20}, 2, 6, 1, 1, 10, 20},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    menu->planetMaxRange = c.planetRange;
    menu->moonPerPlanetMaxRange = c.moonRange;
    menu->energyMaxRange = c.energyRange;
    // Called directly, it applies the new ranges each time without an opening or a frame, so one
    // hidden panel serves all cases.
    menu->InitializeUI();
    EXPECT_EQ(planet->MinValue(), c.planetMin);
    EXPECT_EQ(planet->MaxValue(), c.planetMax);
    EXPECT_EQ(moon->MinValue(), c.moonMin);
    EXPECT_EQ(moon->MaxValue(), c.moonMax);
    EXPECT_EQ(energy->MinValue(), c.energyMin);
    EXPECT_EQ(energy->MaxValue(), c.energyMax);
  }
}

TEST_F(MenuChaosParametersTest, DefaultsOutsideTheRangeReportTheClampedValue) {
  menu->planetMaxRange = {1.7f, 10.9f};
  // The range {1.7, 10.9} becomes 1 to 10, so a default of 25 settles at 10. The getter and the
  // text also read 10, because they take the value the slider reports and not the configured
  // default. In the same way an energy default of 50 is raised to the lower bound of 100.
  menu->planetMaxDefault = 25;
  menu->energyMaxDefault = 50.f;
  Open();
  EXPECT_EQ(planet->Value(), 10.f);
  EXPECT_EQ(menu->GetPlanetMax(), 10);
  EXPECT_EQ(menu->txtPlanetMax->text, "10");
  EXPECT_EQ(menu->GetEnergyMax(), 100.f);
  EXPECT_EQ(menu->txtEnergyMax->text, "100.00");
}

TEST_F(MenuChaosParametersTest, EveryOpeningStartsAgainFromTheDefaults) {
  Open();
  planet->SetValue(3.f);
  moon->SetValue(7.f);
  energy->SetValue(250.f);
  EXPECT_EQ(menu->GetPlanetMax(), 3);
  EXPECT_EQ(menu->GetMoonPerPlanetMax(), 7);
  EXPECT_EQ(menu->GetEnergyMax(), 250.f);
  menu->ShowMenu(false);
  EXPECT_EQ(menu->GetPlanetMax(), 3);  // closing keeps the choice for the generator
  menu->ShowMenu(true);
  EXPECT_EQ(menu->GetPlanetMax(), 8);
  EXPECT_EQ(menu->GetMoonPerPlanetMax(), 2);
  EXPECT_EQ(menu->GetEnergyMax(), 600.f);
  EXPECT_EQ(menu->txtPlanetMax->text, "8");

  // Showing it again while open resets as well.
  planet->SetValue(4.f);
  // Showing an open menu is not a no-op here: a repeated call discards the values chosen so far.
  menu->ShowMenu(true);
  EXPECT_EQ(menu->GetPlanetMax(), 8);
}

// One input for all three setters. The expected whole number and its text serve both planets and
// moons.
struct ReadOutCase {
  float value;
  int planetMax;
  std::string planetText;
  std::string energyText;
};

TEST_F(MenuChaosParametersTest, SettersTruncateAndFormatTheReadOuts) {
  const std::vector<ReadOutCase> cases = {
      {7.9f, 7, "7", "7.90"},     {600.f, 600, "600", "600.00"}, {123.456f, 123, "123", "123.46"},
      {-2.7f, -2, "-2", "-2.70"}, {0.4f, 0, "0", "0.40"},
  };
  for (const ReadOutCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The setters are called without a slider in between, so nothing clamps: 600 and -2.7 go
    // straight in. For 123.456 the whole limits are 123, while energy keeps the full value and
    // only its text is rounded to 123.46.
    menu->SetPlanetMax(c.value);
    menu->SetMoonPerPlanetMax(c.value);
    menu->SetEnergyMax(c.value);
    EXPECT_EQ(menu->GetPlanetMax(), c.planetMax);
    EXPECT_EQ(menu->GetMoonPerPlanetMax(), c.planetMax);
    EXPECT_EQ(menu->GetEnergyMax(), c.value);
    EXPECT_EQ(menu->txtPlanetMax->text, c.planetText);
    EXPECT_EQ(menu->txtMoonPerPlanetMax->text, c.planetText);
    EXPECT_EQ(menu->txtEnergyMax->text, c.energyText);
  }
}

TEST_F(MenuChaosParametersTest, SliderWithoutWholeNumbersStillGivesAWholeLimit) {
  Open();
  // A slider limited to whole numbers would hide the setter's own truncation. This makes sure that
  // 7.9 really reaches the setter, which cuts it to 7 and does not round it to 8.
  ASSERT_FALSE(planet->WholeNumbers());
  planet->SetValue(7.9f);
  EXPECT_EQ(menu->GetPlanetMax(), 7);
  EXPECT_EQ(menu->txtPlanetMax->text, "7");
}

TEST_F(MenuChaosParametersTest, OutOfRangeValuesStaySafe) {
  // Converting a NaN or a float beyond the int range with a plain cast is undefined in C++. The
  // setters give 0 for NaN and stop at the largest or smallest int for values that are too big.
  menu->SetPlanetMax(std::nanf(""));
  EXPECT_EQ(menu->GetPlanetMax(), 0);
  menu->SetPlanetMax(1e20f);
  EXPECT_EQ(menu->GetPlanetMax(), 2147483647);
  menu->SetMoonPerPlanetMax(-1e20f);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  EXPECT_EQ(menu->GetMoonPerPlanetMax(), -2147483647 - 1);
}

TEST_F(MenuChaosParametersTest, WorksWithoutWidgets) {
  Object* bare = scene->CreateObject("bare");
  auto* m = bare->AddComponent<MenuChaosParameters>();
  // The panel is active and has no sliders or texts, so its first frame and the later openings run
  // without any widget. The setters still store their limits.
  Frames(1);
  m->ShowMenu(false);
  m->ShowMenu(true);
  m->SetPlanetMax(5.5f);
  m->SetEnergyMax(300.f);
  EXPECT_EQ(m->GetPlanetMax(), 5);
  EXPECT_EQ(m->GetEnergyMax(), 300.f);
}

}  // namespace
}  // namespace sky
