/*
 * Generates random star systems and checks the outcome: how many planets and moons form, their
 * names, their orbits and the object tree of each body. A test copies a galaxy from the fixture's
 * template, passes it to RandomCreator and reads the bodies back from the galaxy's children and
 * the siblings lists, where the host holds its planets and a planet its moons. Planets pay for
 * their orbits from an energy budget; moons and rejected bodies do not. Formation ends at the
 * planet limit, on too little energy or after too many rejections in a row. The creator keeps its
 * settings between calls.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/LookAtController.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "orbits/StarSystemCreator.h"
#include "platform/DevLog.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Names = std::vector<std::string>;

class StarSystem : public test::SceneFixture {
 protected:
  StarSystem() {
    // Kept inactive so its first frame never reloads the candidates a test sets.
    Object* holder = scene->CreateObject("Star System Creator");
    holder->SetActive(false);
    creator = holder->AddComponent<StarSystemCreator>();
    // Copied anew for each system. The light is its child because RandomCreator moves a galaxy's
    // light to the host it builds.
    galaxyTemplate = scene->CreateTemplate("Random Galaxy");
    galaxyTemplate->AddComponent<GalaxyManager>()->IDName = "Random";
    Object* light = scene->CreateObject("Galaxy Light", galaxyTemplate);
    light->AddComponent<Light>();
    light->AddComponent<LookAtController>();
  }

  GalaxyManager* NewGalaxy() { return scene->Instantiate(*galaxyTemplate)->GetComponent<GalaxyManager>(); }

  // Bodies in creation order: the galaxy's children that carry a CelestialObject.
  static std::vector<CelestialObject*> Bodies(GalaxyManager* gm) {
    std::vector<CelestialObject*> out;
    // Looks at direct children only, which is enough because host, planets and moons hang side by
    // side under the galaxy; the light has no CelestialObject and drops out.
    for (const auto& child : gm->GetObject()->Children())
      if (auto* co = child->GetComponent<CelestialObject>()) out.push_back(co);
    return out;
  }
  static Names NamesOf(const std::vector<CelestialObject*>& bodies) {
    Names out;
    for (auto* co : bodies) out.push_back(co->GetObject()->name);
    return out;
  }
  static std::vector<CelestialObject*> Siblings(const CelestialObject* co) {
    std::vector<CelestialObject*> out;
    for (const auto& s : co->siblings) out.push_back(s.Get());
    return out;
  }

  StarSystemCreator* creator = nullptr;
  Object* galaxyTemplate = nullptr;
};

TEST_F(StarSystem, LimitsAndEnergyDecideWhatForms) {
  struct Case {
    const char* name;
    int planetLimit;
    int maxMoons;
    float energy;
    int minPlanets, maxPlanets;
    float startEnergy;  // what the budget must have been
  };
  // An orbit forms only if 400000 / (0.75 * energy) is below 60000, so the budget must exceed
  // about 8.89: 8.8 gives 60606 and forms nothing, 8.9 gives 59925 and forms at least one planet.
  const std::vector<Case> cases = {
      {"no planets allowed", 0, 2, 1000.f, 0, 0, 1000.f},
      {"negative planet limit", -3, 2, 1000.f, 0, 0, 1000.f},
      {"energy 0 uses the default", 10, 0, 0.f, 1, 10, 500.f},
      {"negative energy uses the default", 10, 0, -50.f, 1, 10, 500.f},
      {"too little energy for one orbit", 10, 0, 8.8f, 0, 0, 8.8f},
      {"just enough for one", 10, 0, 8.9f, 1, 10, 8.9f},
      {"limit of one", 1, 0, 1000.f, 1, 1, 1000.f},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      Random::Seed(seed);
      GalaxyManager* gm = NewGalaxy();
      const int made = creator->RandomCreator(gm, c.planetLimit, c.maxMoons, c.energy);
      EXPECT_GE(made, c.minPlanets);
      EXPECT_LE(made, c.maxPlanets);
      auto bodies = Bodies(gm);
      ASSERT_FALSE(bodies.empty());
      EXPECT_EQ(Siblings(bodies[0]).size(), static_cast<std::size_t>(made));
      // Every planet took exactly 400000 / its major diameter; the rest is left over.
      float taken = 0.f;
      // A planet with a major diameter of 8000 took 50 units. Adding these shares to what is left
      // must return the starting budget, with a tolerance for float rounding.
      for (auto* p : Siblings(bodies[0])) taken += 400000.f / p->orbitalMajorDiameter;
      EXPECT_NEAR(taken + creator->GetTotalSystemEnergy(), c.startEnergy, c.startEnergy * 1e-4f);
      if (made < c.planetLimit) {
        // Formation ended for lack of energy, not of tries.
        EXPECT_GE(400000.f / (creator->GetTotalSystemEnergy() * 0.75f), 60000.f);
      }
      Scene::Destroy(gm->GetObject());
      Frames(1);
    }
  }
}

TEST_F(StarSystem, MoonLimitsPerPlanetAndForTheSystem) {
  creator->moonBearingChance = 1.f;  // every slot yields a moon
  GalaxyManager* gm = NewGalaxy();
  creator->RandomCreator(gm, 3, 0, 1000.f);
  EXPECT_EQ(creator->moonPerPlanetLimit, 0);
  EXPECT_EQ(Bodies(gm).size(), 1u + 3u) << "default: no moon slots";

  creator->SetMoonPerPlanetLimit(2);
  gm = NewGalaxy();
  creator->RandomCreator(gm, 3, 0, 1000.f);
  EXPECT_EQ(creator->moonPerPlanetLimit, 2) << "0 keeps the setting";
  // Host, three planets and two moons for each: 1 + 3 + 6 = 10 bodies.
  EXPECT_EQ(Bodies(gm).size(), 1u + 3u * 3u);

  creator->SetTotalMoonCountLimit(4);
  gm = NewGalaxy();
  const int planets = creator->RandomCreator(gm, 4, 3, 1000.f);
  EXPECT_EQ(creator->moonPerPlanetLimit, 3) << "a caller's limit stays";
  ASSERT_EQ(planets, 4) << "planets go on forming once the moons run out";
  auto bodies = Bodies(gm);
  std::vector<std::size_t> moonsPerPlanet;
  for (auto* p : Siblings(bodies[0])) moonsPerPlanet.push_back(Siblings(p).size());
  // The system limit of 4 is used up in order of formation: the first planet fills its 3 slots,
  // the second gets the 1 left, the others none.
  EXPECT_EQ(moonsPerPlanet, (std::vector<std::size_t>{3, 1, 0, 0}));

  creator->moonBearingChance = 0.f;  // a draw of exactly 0 is rare enough to ignore
  creator->SetTotalMoonCountLimit(20);
  gm = NewGalaxy();
  creator->RandomCreator(gm, 4, 3, 1000.f);
  EXPECT_EQ(Bodies(gm).size(), 5u);
}

TEST_F(StarSystem, NamesNumberPlanetsAndMoonsAcrossTheSystem) {
  creator->moonBearingChance = 1.f;
  // Well above the 120 moons wanted here, so that the limit for the system cuts none off.
  creator->totalMoonLimit = 1000;
  creator->perPlanetEnergyRatioRange = {0.001f, 0.001f};  // many planets from a large budget
  GalaxyManager* gm = NewGalaxy();
  const int planets = creator->RandomCreator(gm, 12, 10, 100000.f);
  ASSERT_EQ(planets, 12);
  Names expected{"Host"};
  // The moon number runs on from planet to planet instead of starting again: with ten moons each,
  // the first moon of Planet10 is 10 * 10 = 100.
  int moon = 0;
  for (int p = 0; p < 12; ++p) {
    const std::string planet = "Planet" + TextFormat::D(p, 2);
    expected.push_back(planet);
    for (int m = 0; m < 10; ++m) expected.push_back("Moon" + TextFormat::D(moon++, 3) + " [" + planet + "]");
  }
  const Names names = NamesOf(Bodies(gm));
  EXPECT_EQ(names, expected);
  // Spot checks of the wide numbers, spelled out.
  EXPECT_NE(std::find(names.begin(), names.end(), "Planet10"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Moon100 [Planet10]"), names.end());
  for (auto* co : Bodies(gm)) EXPECT_EQ(co->GetNameID(), co->GetObject()->name);
}

TEST_F(StarSystem, NamesTakeTheirCandidates) {
  struct Case {
    const char* name;
    Names hosts, planets, moons;
    Names expected;
  };
  // A candidate follows a shortened label, as in P00: Alice. Moons refer to their planet by its
  // bare name, Alice, or by Planet00 when it has no candidate. Hosts, planets and moons each fall
  // back on their own, whatever the other lists hold.
  const std::vector<Case> cases = {
      {"no candidates", {}, {}, {}, {"Host", "Planet00", "Moon000 [Planet00]", "Planet01", "Moon001 [Planet01]"}},
      {"all candidates",
       {"Zeus"},
       {"Alice"},
       {"Opal"},
       {"Host - Zeus", "P00: Alice", "M000: Alice's Opal", "P01: Alice", "M001: Alice's Opal"}},
      {"planets but no moons", {}, {"Bob"}, {}, {"Host", "P00: Bob", "Moon000 [Bob]", "P01: Bob", "Moon001 [Bob]"}},
      {"moons but no planets",
       {},
       {},
       {"Jade"},
       {"Host", "Planet00", "M000: Planet00's Jade", "Planet01", "M001: Planet01's Jade"}},
  };
  creator->moonBearingChance = 1.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    creator->hostNameCandidates = c.hosts;
    creator->planetNameCandidates = c.planets;
    creator->moonNameCandidates = c.moons;
    GalaxyManager* gm = NewGalaxy();
    ASSERT_EQ(creator->RandomCreator(gm, 2, 1, 1000.f), 2);
    EXPECT_EQ(NamesOf(Bodies(gm)), c.expected);
  }
}

TEST_F(StarSystem, CandidatesComeFromTheListsWithoutBeingUsedUp) {
  creator->hostNameCandidates = {"Ra", "Isis"};
  creator->planetNameCandidates = {"Ann", "Ben", "Cid"};
  creator->moonNameCandidates = {"Opal", "Jet"};
  creator->moonBearingChance = 1.f;
  std::map<std::string, int> planetUse;
  // Fixed seeds make the last check repeatable: the draws, and so the names that turn up, are the
  // same in each run.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random::Seed(seed);
    GalaxyManager* gm = NewGalaxy();
    creator->RandomCreator(gm, 6, 1, 1000.f);
    auto bodies = Bodies(gm);
    const std::string host = bodies[0]->GetObject()->name;
    EXPECT_TRUE(host == "Host - Ra" || host == "Host - Isis") << host;
    for (auto* p : Siblings(bodies[0])) {
      const std::string n = p->GetObject()->name;
      ASSERT_GE(n.size(), 5u);
      const std::string candidate = n.substr(5);  // after "Pnn: "
      EXPECT_TRUE(candidate == "Ann" || candidate == "Ben" || candidate == "Cid") << n;
      ++planetUse[candidate];
      for (auto* m : Siblings(p)) {
        const std::string mn = m->GetObject()->name;
        // A moon must carry its own planet's candidate, not just some planet's.
        EXPECT_TRUE(mn.ends_with(": " + candidate + "'s Opal") || mn.ends_with(": " + candidate + "'s Jet")) << mn;
      }
    }
    Scene::Destroy(gm->GetObject());
    Frames(1);
  }
  EXPECT_EQ(creator->planetNameCandidates.size(), 3u);
  EXPECT_EQ(planetUse.size(), 3u) << "every candidate turns up over twenty systems";
}

TEST_F(StarSystem, OrbitsFollowFromTheEnergyTaken) {
  creator->moonBearingChance = 1.f;
  creator->moonPerPlanetLimit = 2;
  // Big bodies so that the cap on the energy one planet may take comes into play.
  creator->planetDiameterRange = {1000.f, 3000.f};
  creator->hostDiameterRange = {4000.f, 8000.f};
  int capped = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Random::Seed(seed);
    GalaxyManager* gm = NewGalaxy();
    creator->RandomCreator(gm, 10, 0, seed % 2 ? 1000.f : 500.f);
    auto bodies = Bodies(gm);
    CelestialObject* host = bodies[0];
    EXPECT_EQ(host->orbitalMajorDiameter, 0.f);
    EXPECT_EQ(host->orbitalPeriod, 0.f);
    for (auto* p : Siblings(host)) {
      const float d = p->orbitalMajorDiameter;
      // The cap on energy is a floor on the orbit: with a planet of 1000 and a host of 4000 the
      // major diameter is at least 2 * 5000 = 10000, so the planet takes 400000 / 10000 = 40 at
      // most.
      EXPECT_GE(d, 2.f * (p->diameter + host->diameter) * (1.f - 1e-5f));
      // Within rounding, a diameter on that floor means the cap was applied.
      if (d <= 2.f * (p->diameter + host->diameter) * (1.f + 1e-5f)) ++capped;
      EXPECT_LE(p->orbitalMinorDiameter, d);
      // An eccentricity of up to 0.6 lets the minor diameter shrink to sqrt(1 - 0.36) = 0.8 of the
      // major, so 10000 goes with at least 8000.
      EXPECT_GE(p->orbitalMinorDiameter, d * std::sqrt(1.f - 0.6f * 0.6f) * (1.f - 1e-5f));
      // The value falls as the orbit widens: a diameter of 10000 gives 1000000 / 1000000 = 1, and
      // 40000 gives 0.125.
      EXPECT_NEAR(p->orbitalPeriod, 1000000.f * std::pow(d, -1.5f), 1e-3f * p->orbitalPeriod);
      const Vec3 o = p->orbitalInclination;
      for (float a : {o.x, o.y, o.z}) EXPECT_TRUE(a >= -30.f && a <= 30.f);
      EXPECT_TRUE(p->rotationalOffset.z >= -30.f && p->rotationalOffset.z <= 30.f);
      EXPECT_EQ(p->selfSpinAxis, SpinController::Axis::Y);
      for (auto* m : Siblings(p)) {
        // Moons take no energy; their orbit lies between the two diameters and the limit.
        if (m->diameter + p->diameter < creator->moonMajorDiameterLimit) {
          EXPECT_GE(m->orbitalMajorDiameter, m->diameter + p->diameter);
          EXPECT_LE(m->orbitalMajorDiameter, creator->moonMajorDiameterLimit);
          EXPECT_GT(m->orbitalPeriod, 0.f);
        } else {
          // Two bodies whose diameters together reach the limit leave no room for an orbit between
          // them, so the moon is still made but its orbit values stay 0.
          EXPECT_EQ(m->orbitalMajorDiameter, 0.f);
          EXPECT_EQ(m->orbitalMinorDiameter, 0.f);
          EXPECT_EQ(m->orbitalPeriod, 0.f);
        }
      }
    }
    Scene::Destroy(gm->GetObject());
    Frames(1);
  }
  EXPECT_GT(capped, 0) << "the cap never came into play; the case proves nothing";
}

TEST_F(StarSystem, EachBodyIsItsOwnSmallTree) {
  creator->moonBearingChance = 1.f;
  // With a single material in the list the choice is certain, so the host's color can be checked
  // at the end.
  creator->hostMaterialList = {Material{}};
  creator->hostMaterialList[0].color = Vec4(1.f, 0.5f, 0.f, 1.f);
  GalaxyManager* gm = NewGalaxy();
  Object* galaxy = gm->GetObject();
  // Found before the build, while it is still under the galaxy; afterwards the same light is
  // looked for under the host.
  Light* light = galaxy->GetComponentInChildren<Light>();
  // Taken before the build too, since the count expected below is this one, less the light, plus
  // five new bodies.
  const std::size_t ownChildren = galaxy->ChildCount();
  ASSERT_EQ(creator->RandomCreator(gm, 2, 1, 1000.f), 2);

  // Behind the galaxy's own children (less the light, which moved to the host): host, then each
  // planet followed by its moons.
  EXPECT_EQ(galaxy->ChildCount(), ownChildren - 1 + 5);
  auto bodies = Bodies(gm);
  ASSERT_EQ(bodies.size(), 5u);
  EXPECT_EQ(NamesOf(bodies), (Names{"Host", "Planet00", "Moon000 [Planet00]", "Planet01", "Moon001 [Planet01]"}));
  EXPECT_EQ(Siblings(bodies[0]), (std::vector<CelestialObject*>{bodies[1], bodies[3]}));
  EXPECT_EQ(Siblings(bodies[1]), (std::vector<CelestialObject*>{bodies[2]}));
  EXPECT_EQ(Siblings(bodies[3]), (std::vector<CelestialObject*>{bodies[4]}));
  EXPECT_TRUE(Siblings(bodies[2]).empty());

  for (auto* co : bodies) {
    SCOPED_TRACE(co->GetObject()->name);
    Object* go = co->GetObject();
    EXPECT_EQ(go->Position(), Vec3(0.f));
    EXPECT_EQ(co->nameID, go->name);
    Object* body = go->Find("Components/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(co->body.Get(), body);
    EXPECT_EQ(body->tag, "Celestial Body");
    EXPECT_NE(body->GetComponent<Renderer>(), nullptr);
    auto* rb = body->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // The orbit sets the position, so forces and gravity must not move the body as well.
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_FLOAT_EQ(rb->mass, co->mass);
    auto* audio = body->GetComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);
    EXPECT_FLOAT_EQ(audio->spatialBlend, 0.6f);
    auto* health = body->GetComponent<ItemHealth>();
    ASSERT_NE(health, nullptr);
    // A body cannot be destroyed by damage itself, but deals 100 to objects tagged Celestial Body,
    // the tag it carries too.
    EXPECT_TRUE(health->IsImmortal());
    auto* damager = body->GetComponent<ItemContactDamager>();
    ASSERT_NE(damager, nullptr);
    EXPECT_FLOAT_EQ(damager->damage, 100.f);
    EXPECT_EQ(damager->damagableObjectTags, Names{"Celestial Body"});
    const bool isHost = co == bodies[0];
    // The body is one child; the host's second is the light.
    EXPECT_EQ(go->Find("Components")->ChildCount(), isHost ? 2u : 1u);
  }
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetObject()->Parent(), bodies[0]->GetObject()->Find("Components"));
  EXPECT_EQ(light->GetObject()->LocalPosition(), Vec3(0.f));
  EXPECT_EQ(bodies[0]->body->GetComponent<Renderer>()->material.color, Vec4(1.f, 0.5f, 0.f, 1.f));

  // The galaxy collects them in the same order, and they start moving at their first frame.
  gm->ClearCOList();
  // The list is cleared first so that it ends up with the five bodies once each, whatever it held
  // before.
  gm->SearchCOInChildren();
  ASSERT_EQ(gm->celestialObjectList.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(gm->celestialObjectList[i].Get(), bodies[i]);
  Frames(2);
  const Vec3 before = bodies[1]->GetObject()->Position();
  Frames(60);
  const Vec3 after = bodies[1]->GetObject()->Position();
  EXPECT_GT(glm::distance(before, after), 1.f);
  EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
  EXPECT_FLOAT_EQ(bodies[0]->body->LocalScale().x, bodies[0]->diameter);
}

TEST_F(StarSystem, RejectedBodiesAreLoggedAndSkipped) {
  // A body with bad parameters is not built and takes no energy.
  const float before = creator->GetTotalSystemEnergy();
  // The log line checked below repeats four values of this call: 0, 1.5, 1000 and -2, its second,
  // third, eighth and ninth arguments.
  EXPECT_EQ(creator->CreateCelestialObjectSet("Bad", 0.f, 1.5f, Vec3(0.f), Vec3(0.f), 1.f, SpinController::Axis::Y,
                                              1000.f, -2.f, 1.f, Vec3(0.f), nullptr, false, nullptr),
            nullptr);
  EXPECT_EQ(DevLog::Lines().back(), "Incorrect parameter: 0, 1.5, 1000, -2");
  EXPECT_EQ(creator->GetTotalSystemEnergy(), before);
  EXPECT_EQ(scene->Find("Bad"), nullptr);

  // Rejected moons use up their slot; the planets still form.
  creator->moonMassRange = {0.f, 0.f};
  creator->moonBearingChance = 1.f;
  GalaxyManager* gm = NewGalaxy();
  EXPECT_EQ(creator->RandomCreator(gm, 2, 3, 1000.f), 2);
  EXPECT_EQ(Bodies(gm).size(), 3u);
  EXPECT_TRUE(DevLog::Contains("Incorrect parameter: 0, "));
}

TEST_F(StarSystem, PlanetFormationGivesUpWhenEveryPlanetIsRejected) {
  struct Case {
    const char* name;
    MinMax mass, diameter;
  };
  const std::vector<Case> cases = {
      {"mass range at 0", {0.f, 0.f}, {100.f, 250.f}},
      {"diameter range below 0", {80.f, 200.f}, {-5.f, -1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line count below covers one case, so the log has to start empty.
    DevLog::Clear();
    creator->planetMassRange = c.mass;
    creator->planetDiameterRange = c.diameter;
    GalaxyManager* gm = NewGalaxy();
    EXPECT_EQ(creator->RandomCreator(gm, 10, 0, 1000.f), 0);
    EXPECT_EQ(Bodies(gm).size(), 1u) << "the host alone";
    EXPECT_FLOAT_EQ(creator->GetTotalSystemEnergy(), 1000.f);
    const Names lines = DevLog::Lines();
    ASSERT_FALSE(lines.empty());
    // 100 rejections with a line each and the closing message make 101 lines. The stop is needed
    // because a rejected planet neither takes energy nor counts towards the limit of 10, so
    // neither of those would end the loop.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(StarSystemCreator::MAX_CONSECUTIVE_PLANET_REJECTIONS) + 1);
    EXPECT_EQ(lines.back(), "Planet formation stopped: 100 planets in a row had incorrect parameters");
  }
}

TEST_F(StarSystem, EmptyGalaxyStillTakesTheLimits) {
  // The setter drops the sign, so -7 becomes 7. RandomCreator instead treats 0 or less as a
  // request for the default of 500.
  creator->SetTotalSystemEnergy(-7.f);
  EXPECT_FLOAT_EQ(creator->GetTotalSystemEnergy(), 7.f);
  // Without a galaxy nothing is built and 0 comes back, yet the energy and the moon limit are
  // stored as in a normal call.
  EXPECT_EQ(creator->RandomCreator(nullptr, 10, 4, 0.f), 0);
  EXPECT_FLOAT_EQ(creator->GetTotalSystemEnergy(), 500.f);
  EXPECT_EQ(creator->moonPerPlanetLimit, 4);
}

}  // namespace
}  // namespace sky
