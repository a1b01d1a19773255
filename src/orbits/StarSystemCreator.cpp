/*
 * Builds a random star system under a galaxy object and gathers the names its bodies get. Start
 * fills three candidate lists; RandomCreator then makes a host, planets and moons, letting
 * CreateRandomCelestialObjectSet draw a body's numbers and CreateCelestialObjectSet check them and
 * build the objects. The shared totalSystemEnergy ties the steps together: a planet's orbit is
 * sized from what is left, building it takes that amount away, and the loop reads the rest to
 * decide whether to go on. Names have to be loaded first, or the bodies get only generic ones.
 */
#include "orbits/StarSystemCreator.h"

#include <cmath>
#include <memory>
#include <utility>

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/BodyRecipe.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "orbits/NameList.h"
#include "orbits/StringListFromFile.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/WebRequest.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

namespace sky {

namespace {

// Orbit size and energy are one product: major diameter = ENERGY_DIAMETER_PRODUCT / energy.
constexpr float ENERGY_DIAMETER_PRODUCT = 400000.f;

bool IsUrl(const std::string& path) { return path.find("://") != std::string::npos; }

}  // namespace

// Covers the state of a run as well as its settings. Start does not read the name files while
// restoring, so the candidates then have to come from here.
void StarSystemCreator::Fields(FieldVisitor& v) {
  v("defaultAvailableSystemEnergy", defaultAvailableSystemEnergy);
  v("perPlanetEnergyRatioRange", perPlanetEnergyRatioRange);
  v("planetMajorDiameterLimit", planetMajorDiameterLimit);
  v("moonPerPlanetLimit", moonPerPlanetLimit);
  v("totalMoonLimit", totalMoonLimit);
  v("moonBearingChance", moonBearingChance);
  v("moonMajorDiameterLimit", moonMajorDiameterLimit);
  v("hostMassRange", hostMassRange);
  v("hostDiameterRange", hostDiameterRange);
  v("planetMassRange", planetMassRange);
  v("planetDiameterRange", planetDiameterRange);
  v("moonMassRange", moonMassRange);
  v("moonDiameterRange", moonDiameterRange);
  v("selfSpinInclinationRange", selfSpinInclinationRange);
  v("selfSpinRPMRange", selfSpinRPMRange);
  v("planetOrbitFocusOffsetRatioRange", planetOrbitFocusOffsetRatioRange);
  v("planetOribtalArgumentOfPerisisRange", planetOribtalArgumentOfPerisisRange);
  v("planetOribtalLongitudeOfAscendingNodeRange", planetOribtalLongitudeOfAscendingNodeRange);
  v("planetOribtalInclinationRange", planetOribtalInclinationRange);
  v("moonOrbitFocusOffsetRatioRange", moonOrbitFocusOffsetRatioRange);
  v("moonOribtalArgumentOfPerisisRange", moonOribtalArgumentOfPerisisRange);
  v("moonOribtalLongitudeOfAscendingNodeRange", moonOribtalLongitudeOfAscendingNodeRange);
  v("moonOribtalInclinationRange", moonOribtalInclinationRange);
  v("hostNamesList", hostNamesList);
  v("planetNamesList", planetNamesList);
  v("moonNamesList", moonNamesList);
  v("hostMaterialList", hostMaterialList);
  v("planetMaterialList", planetMaterialList);
  v("moonMaterialList", moonMaterialList);
  v("totalSystemEnergy", totalSystemEnergy);
  v("hostNameCandidates", hostNameCandidates);
  v("planetNameCandidates", planetNameCandidates);
  v("moonNameCandidates", moonNameCandidates);
}

void StarSystemCreator::Start() {
  // Read back from a dump, the candidates are the ones left, in the order they were drawn from.
  if (Restoring()) return;
  LoadNameCandidatesFromFile(&hostNamesList, hostNameCandidates, false);
  LoadNameCandidatesFromFile(&planetNamesList, planetNameCandidates, true);
  LoadNameCandidatesFromFile(&moonNamesList, moonNameCandidates, true);
}

// A negative budget loses its sign, so -300 becomes 300. RandomCreator sets the field anew when it
// starts.
void StarSystemCreator::SetTotalSystemEnergy(float val) { totalSystemEnergy = std::fabs(val); }

// Makes the host first, then planets one at a time, each followed by its moons, because an orbit
// needs the diameter of the body it circles. The result counts planets only; with 0 a host may
// still have been made.
std::int32_t StarSystemCreator::RandomCreator(GalaxyManager* gm, std::int32_t planetCountLimit,
                                              std::int32_t maxMoonPerPlanet, float energyLimit) {
  // A limit of 0 or less selects the default budget. The budget is set even when the check of `gm`
  // below then ends the call.
  totalSystemEnergy = energyLimit > 0.f ? energyLimit : defaultAvailableSystemEnergy;
  if (maxMoonPerPlanet >= 1) moonPerPlanetLimit = maxMoonPerPlanet;
  if (!gm || !gm->GetObject()) return 0;
  Object* galaxy = gm->GetObject();

  // The galaxy's own light is reused: CreateCelestialObjectSet hangs it at the centre of the
  // host's components. Planets and moons are given null, so it stays there.
  Light* light = galaxy->GetComponentInChildren<Light>(false);

  std::string hostName = "Host";
  if (!hostNameCandidates.empty())
    hostName += " - " +
                NameList::ForDisplay(hostNameCandidates[Random::Index(static_cast<int>(hostNameCandidates.size()))]);
  Object* host = CreateRandomCelestialObjectSet(hostName, CelestialObjectType::Host, 0.f, light, hostMaterialList);
  if (!host) return 0;
  host->SetParent(galaxy);
  host->SetLocalPosition(Vec3(0.f));

  auto* hostCO = host->GetComponent<CelestialObject>();
  // Formation goes on while the energy left could still place a planet within the limit.
  auto roomForAPlanet = [&] {
    // The largest share buys the smallest orbit, so this asks whether even that one fits. With a
    // share of 0.75 and a limit of 60000 it holds above about 8.9 energy, as 400000 / (0.75 *
    // 60000) = 8.89.
    return ENERGY_DIAMETER_PRODUCT / (totalSystemEnergy * perPlanetEnergyRatioRange.max) < planetMajorDiameterLimit;
  };
  if (!hostCO || planetCountLimit < 1 || !roomForAPlanet()) return 0;

  std::int32_t planets = 0;
  std::int32_t moons = 0;
  int rejectedInARow = 0;
  do {
    const std::string n = TextFormat::D(planets, 2);
    std::string planetName = "Planet" + n;
    std::string planetLabel = planetName;
    if (!planetNameCandidates.empty()) {
      const auto size = static_cast<int>(planetNameCandidates.size());
      const int c = Random::Index(size);
      // Drawing leaves the list unchanged, so two planets can share a candidate; the number in the
      // object's name still tells them apart. The modulo wraps the index: 3 + 8 with 10 names
      // gives 1.
      const std::string candidate = NameList::ForDisplay(
          planetNameCandidates[static_cast<std::size_t>((planets + c) % size)]);
      planetName = "P" + n + ": " + candidate;
      planetLabel = candidate;
    }
    Object* planet = CreateRandomCelestialObjectSet(planetName, CelestialObjectType::Planet, hostCO->diameter, nullptr,
                                                    planetMaterialList);
    if (!planet) {
      // Settings under which no planet can pass would otherwise keep this loop going for ever.
      if (++rejectedInARow >= MAX_CONSECUTIVE_PLANET_REJECTIONS) {
        DevLog::Write("Planet formation stopped: " + std::to_string(rejectedInARow) +
                      " planets in a row had incorrect parameters");
        break;
      }
      // In a do-while, continue goes to the condition at the end. A rejected planet has spent no
      // energy and was not counted, so the condition still holds and the same number is tried
      // again with fresh draws.
      continue;
    }
    rejectedInARow = 0;
    // Hung below the host first so that local zero means the host's centre, then moved under the
    // galaxy. Moons take the same steps with their planet.
    planet->SetParent(host);
    planet->SetLocalPosition(Vec3(0.f));
    ++planets;
    auto* planetCO = planet->GetComponent<CelestialObject>();
    hostCO->AddSibling(planetCO);
    planet->SetParent(galaxy, true);

    for (std::int32_t slot = 0; slot < moonPerPlanetLimit; ++slot) {
      if (moons >= totalMoonLimit) break;
      // A slot is used up whether or not it yields a moon: with a chance of 0.3 a draw of 0.5
      // skips it, so moonPerPlanetLimit is a ceiling, not a count to reach.
      if (Random::Value() > moonBearingChance) continue;
      const std::string k = TextFormat::D(moons, 3);
      std::string moonName = "Moon" + k + " [" + planetLabel + "]";
      if (!moonNameCandidates.empty()) {
        const auto size = static_cast<int>(moonNameCandidates.size());
        const int c = Random::Index(size);
        moonName = "M" + k + ": " + planetLabel + "'s " +
                   NameList::ForDisplay(moonNameCandidates[static_cast<std::size_t>((c + planets) % size)]);
      }
      Object* moon = CreateRandomCelestialObjectSet(moonName, CelestialObjectType::Moon, planetCO->diameter, nullptr,
                                                    moonMaterialList);
      if (!moon) continue;
      moon->SetParent(planet);
      moon->SetLocalPosition(Vec3(0.f));
      ++moons;
      planetCO->AddSibling(moon->GetComponent<CelestialObject>());
      moon->SetParent(galaxy, true);
    }
  } while (planets < planetCountLimit && roomForAPlanet());
  return planets;
}

// Draws a body's numbers and passes them on to be checked and built. `primaryDiameter` belongs to
// the body it circles; a host passes 0, keeps orbit diameters of 0 and takes no energy.
Object* StarSystemCreator::CreateRandomCelestialObjectSet(const std::string& coName, CelestialObjectType coType,
                                                          float primaryDiameter, Light* lightSource,
                                                          const std::vector<Material>& ml) {
  float mass = 0.f;
  float diameter = 0.f;
  switch (coType) {
    case CelestialObjectType::Host:
      mass = hostMassRange.Draw();
      diameter = hostDiameterRange.Draw();
      break;
    case CelestialObjectType::Planet:
      mass = planetMassRange.Draw();
      diameter = planetDiameterRange.Draw();
      break;
    case CelestialObjectType::Moon:
      mass = moonMassRange.Draw();
      diameter = moonDiameterRange.Draw();
      break;
  }
  const Vec3 posOffset(0.f);
  const Vec3 rotOffset(0.f, 0.f, selfSpinInclinationRange.Draw());
  const float spinRPM = selfSpinRPMRange.Draw();

  float major = 0.f;
  float minor = 0.f;
  float orbitRPM = 0.f;
  Vec3 orientation(0.f);
  bool freeOfEnergy = true;
  // Wider orbits go round more slowly.
  auto orbitFrom = [&](float d, float f, const MinMax& ap, const MinMax& lan, const MinMax& inc) {
    major = d;
    // `f` is a share of half the major diameter: with d = 1000 and f = 0.6 the focus lies 300 from
    // the centre, and such an ellipse is 800 across its minor axis.
    minor = EllipticSpinController::GetMinorDiameterFromOffset(d, d * 0.5f * f);
    // The rate falls with the 1.5th power of the diameter, as in Kepler's third law: 10000 gives
    // 1, and 40000, four times as wide, gives 0.125, an eighth of that.
    orbitRPM = ORBIT_PERIOD_FACTOR * std::pow(d, -1.5f);
    // Drawn in separate statements because C++ leaves the order of argument evaluation open;
    // inside the Vec3 call, which random number goes to which angle could differ between
    // compilers.
    const float a = ap.Draw();
    const float l = lan.Draw();
    const float i = inc.Draw();
    orientation = Vec3(a, l, i);
  };
  if (coType == CelestialObjectType::Planet) {
    const float r = perPlanetEnergyRatioRange.Draw();
    // The cap keeps the orbit at least twice the sum of the two diameters wide.
    const float m = std::min(totalSystemEnergy * r, 0.5f * ENERGY_DIAMETER_PRODUCT / (diameter + primaryDiameter));
    // With 500 energy left, a share of 0.75 and diameters of 200 and 500, the share asks for 375
    // but the cap allows 285.7, so the orbit is 1400 wide. A share of 0.5 takes 250 and gives
    // 1600.
    const float d = ENERGY_DIAMETER_PRODUCT / m;
    const float f = planetOrbitFocusOffsetRatioRange.Draw();
    orbitFrom(d, f, planetOribtalArgumentOfPerisisRange, planetOribtalLongitudeOfAscendingNodeRange,
              planetOribtalInclinationRange);
    freeOfEnergy = false;
  } else if (coType == CelestialObjectType::Moon && diameter + primaryDiameter < moonMajorDiameterLimit) {
    // The test above keeps this range from running backwards. A moon that fails it keeps orbit
    // diameters of 0, which CreateCelestialObjectSet accepts.
    const float d = Random::Range(diameter + primaryDiameter, moonMajorDiameterLimit);
    const float f = moonOrbitFocusOffsetRatioRange.Draw();
    orbitFrom(d, f, moonOribtalArgumentOfPerisisRange, moonOribtalLongitudeOfAscendingNodeRange,
              moonOribtalInclinationRange);
  }

  const Material* material = ml.empty() ? nullptr
                                        : &ml[static_cast<std::size_t>(Random::Index(static_cast<int>(ml.size())))];
  return CreateCelestialObjectSet(coName, mass, diameter, posOffset, rotOffset, spinRPM, SpinController::Axis::Y, major,
                                  minor, orbitRPM, orientation, material, freeOfEnergy, lightSource);
}

// The checks come before anything is created, so a rejected body leaves no object behind in the
// scene. The set is returned without a parent; placing it is left to the caller.
Object* StarSystemCreator::CreateCelestialObjectSet(const std::string& coName, float mass, float diameter,
                                                    Vec3 posOffset, Vec3 rotOffset, float selfSpinRPM,
                                                    SpinController::Axis selfSpinAxis, float orbitMajorDiameter,
                                                    float orbitMinorDiameter, float orbitRPM, Vec3 orbitInclination,
                                                    const Material* coMaterial, bool freeOfEnergy, Light* lightSource) {
  // Orbit diameters of 0 pass, since that is how a host without an orbit arrives; only negative
  // ones are refused.
  if (mass <= 0.f || diameter <= 0.f || orbitMajorDiameter < 0.f || orbitMinorDiameter < 0.f) {
    DevLog::Write("Incorrect parameter: " + TextFormat::General(mass) + ", " + TextFormat::General(diameter) + ", " +
                  TextFormat::General(orbitMajorDiameter) + ", " + TextFormat::General(orbitMinorDiameter));
    return nullptr;
  }
  Scene* scene = GetScene();
  if (!scene) return nullptr;

  Object* go = scene->CreateObject(coName);
  go->SetPositionAndRotation(Vec3(0.f), QuatIdentity());
  auto* co = go->AddComponent<CelestialObject>();
  co->nameID = coName;

  Object* components = scene->CreateObject("Components", go);
  components->SetLocalPosition(Vec3(0.f));
  components->SetLocalRotation(QuatIdentity());

  Object* sphere = BodyRecipe::CreateSphere(*scene, *components, mass, coMaterial);
  co->SetBody(sphere);

  if (lightSource && lightSource->GetObject()) {
    Object* lightObject = lightSource->GetObject();
    lightObject->SetParent(components);
    lightObject->SetLocalPosition(Vec3(0.f));
    lightObject->SetLocalRotation(QuatIdentity());
  }

  co->SetMass(mass);
  co->diameter = diameter;
  co->SetPositionalOffset(posOffset);
  co->SetRotationalOffset(rotOffset);
  co->selfSpinAxis = selfSpinAxis;
  // This field and orbitalPeriod take rates, not durations: a larger number turns faster.
  co->selfSpinPeriod = selfSpinRPM;
  co->orbitalMajorDiameter = orbitMajorDiameter;
  co->orbitalMinorDiameter = orbitMinorDiameter;
  co->orbitalPeriod = orbitRPM;
  co->orbitalInclination = orbitInclination;

  // The test for an orbit also keeps 0 out of the division. For a planet 1600 wide this takes away
  // the 250 from which its orbit was sized.
  if (orbitMajorDiameter > 0.f && !freeOfEnergy) totalSystemEnergy -= ENERGY_DIAMETER_PRODUCT / orbitMajorDiameter;
  return go;
}

void StarSystemCreator::SetMaterial(Object* go, const Material* mt) {
  if (!go || !mt) return;
  if (auto* renderer = go->GetComponent<Renderer>()) renderer->material = *mt;
}

void StarSystemCreator::LoadNameCandidatesFromFile(const std::vector<std::string>* fnList,
                                                   std::vector<std::string>& contentList, bool randomize) {
  if (!fnList) return;
  contentList.clear();
  for (const std::string& fileName : *fnList) {
    const std::string path = StringListFromFile::PathOf(fileName);
    // A name that is neither a file on disk nor behind a URL is passed over without a log entry.
    if (Files::Exists(path) || IsUrl(path)) LoadTextToList(path, contentList);
  }
  if (randomize) {
    const auto size = static_cast<int>(contentList.size());
    for (int idx = 0; idx < size; ++idx) {
      const int j = Random::Index(size);
      if (j != idx) std::swap(contentList[static_cast<std::size_t>(idx)], contentList[static_cast<std::size_t>(j)]);
    }
  }
}

// `path` is taken by value so that the coroutine owns its copy across the wait. `lst` is only
// referred to, so the vector has to outlive the download.
Routine StarSystemCreator::LoadTextToList(std::string path, std::vector<std::string>& lst) {
  if (!IsUrl(path)) {
    std::string text, error;
    if (!AssetReader::ReadNow(path, AssetReader::kNameListMaxBytes, text, error)) {
      DevLog::Write("Name list not loaded from " + path + ": " + error);
      co_return;
    }
    for (std::string& name : NameList::Parse(text, true, path)) lst.push_back(std::move(name));
    co_return;
  }
  std::shared_ptr<WebRequest> request = AssetReader::Fetch(path, AssetReader::kNameListMaxBytes);
  // The wait holds a plain pointer: GCC 12 may destroy the temporaries of a co_await expression
  // twice, which would release a shared pointer captured there once too often.
  WebRequest* pending = request.get();
  WaitUntil done{[pending] { return pending->Done(); }};
  co_await done;
  // An error page or a broken transfer holds no names.
  if (!request->Succeeded()) {
    DevLog::Write("Name list not loaded from " + path + ": " + request->Error());
    co_return;
  }
  for (std::string& name : NameList::Parse(request->Text(), false, path)) lst.push_back(std::move(name));
}

}  // namespace sky
