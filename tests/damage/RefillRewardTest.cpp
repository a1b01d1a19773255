/*
 * Builds a small galaxy of bodies and damaged satellites, grants a refill and checks whose health
 * has changed. The reward takes the focus from the UniverseManager and heals the tagged satellites
 * in the hierarchy below it, however deep, and its return value is the number healed. The missile
 * hook is separate from the healing and runs even when there is nothing to heal.
 */
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "damage/RefillReward.h"
#include "hud/ScrollingMessageController.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class RefillRewardTest : public test::SceneFixture {
 protected:
  ItemHealth* Health(Object* o, float max, float now) {
    auto* h = o->AddComponent<ItemHealth>();
    h->immortal = false;
    h->maxHealth = max;
    h->SetHealth(now, true);
    return h;
  }
};

TEST_F(RefillRewardTest, HealsEverySatelliteOfTheFocusAndNothingElse) {
  Object* universe = scene->CreateObject("Universe");
  auto* um = universe->AddComponent<UniverseManager>();
  Object* galaxy = scene->CreateObject("Galaxy");
  auto* gm = galaxy->AddComponent<GalaxyManager>();
  Object* planet = scene->CreateObject("Planet", galaxy);
  auto* co = planet->AddComponent<CelestialObject>();
  co->nameID = "Terra";
  Object* pivot = scene->CreateObject("Orbitee Moon", planet);
  Object* moon = scene->CreateObject("Moon", pivot);
  ItemHealth* moonHealth = Health(moon, 100.f, 40.f);
  // The inner call runs first and makes the pivot, giving the chain Planet, Orbitee Sat, Sat; the
  // satellite is thus a grandchild of the focus and not a direct child.
  Object* satellite = scene->CreateObject("Sat", scene->CreateObject("Orbitee Sat", planet));
  satellite->tag = "Satellite";
  ItemHealth* satHealth = Health(satellite, 50.f, 10.f);
  Object* moonSat = scene->CreateObject("Moon Sat", scene->CreateObject("Orbitee Moon Sat", moon));
  moonSat->tag = "Satellite";
  ItemHealth* moonSatHealth = Health(moonSat, 30.f, 1.f);
  // Tagged and damaged like the others, but a sibling of the planet, so only its place in the
  // hierarchy keeps it from being healed.
  Object* elsewhere = scene->CreateObject("Far Sat", galaxy);
  elsewhere->tag = "Satellite";
  ItemHealth* farHealth = Health(elsewhere, 30.f, 1.f);
  // Index 0 of a list holding just the planet makes it the focus, which the assertion before the
  // grant confirms.
  um->cyclingCOIndex = 0;
  um->CyclingCOList() = {co};
  (void)gm;
  auto* reward = universe->AddComponent<RefillReward>();
  reward->universeManager = um;
  int missileRefills = 0;
  reward->RefillMissiles.Add([&] { ++missileRefills; });
  ASSERT_EQ(um->GetCurrentCO(), co);

  EXPECT_EQ(reward->Grant(), 2);
  EXPECT_EQ(satHealth->GetHealth(), 50.f);
  EXPECT_EQ(moonSatHealth->GetHealth(), 30.f) << "a satellite of a moon of the focus too";
  EXPECT_EQ(moonHealth->GetHealth(), 40.f) << "bodies are not satellites";
  EXPECT_EQ(farHealth->GetHealth(), 1.f);
  EXPECT_EQ(missileRefills, 1);
}

TEST_F(RefillRewardTest, WithoutAFocusOrControllerOnlyTheMissileHookRuns) {
  auto* reward = scene->CreateObject("Reward")->AddComponent<RefillReward>();
  int missileRefills = 0;
  reward->RefillMissiles.Add([&] { ++missileRefills; });
  EXPECT_EQ(reward->Grant(), 0);
  // The first grant had no manager at all; this one has a manager whose list was never filled.
  // Both heal 0, and the hook's count reaches 2.
  reward->universeManager = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
  EXPECT_EQ(reward->Grant(), 0);
  EXPECT_EQ(missileRefills, 2);
}

}  // namespace
}  // namespace sky
