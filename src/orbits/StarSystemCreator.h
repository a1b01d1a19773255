#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/MinMax.h"
#include "orbits/SpinController.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/render/Material.h"

namespace sky {

class GalaxyManager;
class Light;
class Object;

// Fills a freshly copied galaxy with a random star system: a host at its centre, planets on
// elliptic orbits round the host and moons round the planets. Each planet takes a random share of
// the energy left, and the energy taken fixes its orbit's size (major diameter = 400000 / energy),
// so later planets tend to lie farther out, until what is left cannot place one within
// planetMajorDiameterLimit. Bodies are named from the candidate lists read at the first frame.
class StarSystemCreator : public Component {
  SKY_COMPONENT(StarSystemCreator)
 public:
  enum class CelestialObjectType : std::int32_t { Host = 0, Planet = 1, Moon = 2 };
  static constexpr float ORBIT_PERIOD_FACTOR = 1000000.f;
  // Planets rejected in a row (a mass or diameter range reaching 0 or below) before formation gives up.
  static constexpr int MAX_CONSECUTIVE_PLANET_REJECTIONS = 100;

  float defaultAvailableSystemEnergy = 500.f;     // budget when the caller gives none
  MinMax perPlanetEnergyRatioRange{0.1f, 0.75f};  // share of the energy left one planet takes
  float planetMajorDiameterLimit = 60000.f;       // scene units
  std::int32_t moonPerPlanetLimit = 0;            // moon slots per planet
  std::int32_t totalMoonLimit = 20;
  float moonBearingChance = 0.3f;         // chance of one slot yielding a moon
  float moonMajorDiameterLimit = 5000.f;  // scene units
  MinMax hostMassRange{1500.f, 5000.f};
  MinMax hostDiameterRange{400.f, 600.f};  // scene units
  MinMax planetMassRange{80.f, 200.f};
  MinMax planetDiameterRange{100.f, 250.f};
  MinMax moonMassRange{20.f, 50.f};
  MinMax moonDiameterRange{30.f, 100.f};
  MinMax selfSpinInclinationRange{-30.f, 30.f};             // degrees
  MinMax selfSpinRPMRange{-30.f, 30.f};                     // revolutions per minute
  MinMax planetOrbitFocusOffsetRatioRange{0.f, 0.6f};       // focus offset / semi-major axis
  MinMax planetOribtalArgumentOfPerisisRange{-30.f, 30.f};  // degrees
  MinMax planetOribtalLongitudeOfAscendingNodeRange{-30.f, 30.f};
  MinMax planetOribtalInclinationRange{-30.f, 30.f};
  MinMax moonOrbitFocusOffsetRatioRange{0.f, 0.6f};
  MinMax moonOribtalArgumentOfPerisisRange{-30.f, 30.f};
  MinMax moonOribtalLongitudeOfAscendingNodeRange{-30.f, 30.f};
  MinMax moonOribtalInclinationRange{-30.f, 30.f};
  std::vector<std::string> hostNamesList{"Arabian Gods.txt",        "Canaanite Gods.txt", "Egyptian Gods.txt",
                                         "Elamite Gods.txt",        "Greek Gods.txt",     "Inca Gods.txt",
                                         "Indian Gods.txt",         "Maya Gods.txt",      "Mesopotamian Gods.txt",
                                         "Native American Gods.txt"};
  std::vector<std::string> planetNamesList{"Girl Names.txt", "Boy Names.txt"};
  std::vector<std::string> moonNamesList{"Gemstones - Chatoyant.txt", "Gemstones - Minerals.txt",
                                         "Gemstones - Organic.txt", "Gemstones - Rocks.txt"};
  std::vector<Material> hostMaterialList;
  std::vector<Material> planetMaterialList;
  std::vector<Material> moonMaterialList;
  float totalSystemEnergy = 0.f;  // energy left in the system being formed
  std::vector<std::string> hostNameCandidates;
  std::vector<std::string> planetNameCandidates;
  std::vector<std::string> moonNameCandidates;

  void Fields(FieldVisitor& v) override;
  void Start() override;

  // Fills `gm` and returns the number of planets made.
  std::int32_t RandomCreator(GalaxyManager* gm, std::int32_t planetCountLimit, std::int32_t maxMoonPerPlanet,
                             float energyLimit);
  void SetTotalSystemEnergy(float val);
  float GetTotalSystemEnergy() const { return totalSystemEnergy; }
  void SetMoonPerPlanetLimit(std::int32_t val) { moonPerPlanetLimit = val; }
  void SetTotalMoonCountLimit(std::int32_t val) { totalMoonLimit = val; }

  Object* CreateRandomCelestialObjectSet(const std::string& coName, CelestialObjectType coType, float primaryDiameter,
                                         Light* lightSource, const std::vector<Material>& ml);
  Object* CreateCelestialObjectSet(const std::string& coName, float mass, float diameter, Vec3 posOffset,
                                   Vec3 rotOffset, float selfSpinRPM, SpinController::Axis selfSpinAxis,
                                   float orbitMajorDiameter, float orbitMinorDiameter, float orbitRPM,
                                   Vec3 orbitInclination, const Material* coMaterial, bool freeOfEnergy,
                                   Light* lightSource);
  static void SetMaterial(Object* go, const Material* mt);

  // Empties `contentList` and fills it from the name files of `fnList` (null: leaves it alone).
  // Files on disk are read at once and, with `randomize`, shuffled; files behind a URL arrive
  // some frames later and are appended in file order.
  void LoadNameCandidatesFromFile(const std::vector<std::string>* fnList, std::vector<std::string>& contentList,
                                  bool randomize);
  Routine LoadTextToList(std::string path, std::vector<std::string>& lst);
};

}  // namespace sky
