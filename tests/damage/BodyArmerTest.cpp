/*
 * Checks how arming a galaxy's bodies sets their health, effects and contact damagers. The fixture
 * builds a galaxy, an armer with two effect sets, and bodies whose health and damager sit on a
 * child sphere. Each test creates its bodies first, then calls Arm once and reads the results back
 * from the spheres.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GalaxyManager.h"
#include "damage/BodyArmer.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class BodyArmerTest : public test::SceneFixture {
 protected:
  BodyArmerTest() {
    galaxy = scene->CreateTemplate("Galaxy")->AddComponent<GalaxyManager>();
    armer = scene->CreateObject("Armer")->AddComponent<BodyArmer>();
    // Every effect name ends in its set's diameter, so the name alone tells which set a body was
    // given.
    for (float d : {300.f, 700.f}) {
      BodyArmer::EffectSet set;
      set.diameter = d;
      const std::string size = std::to_string(static_cast<int>(d));
      set.scratch = Effect("Scratch " + size);
      set.impact = Effect("Impact " + size);
      set.explosion = Effect("Explosion " + size);
      set.debris = Effect("Debris " + size);
      armer->effectSets.push_back(set);
    }
  }
  ParticleSystem* Effect(const std::string& name) { return scene->CreateTemplate(name)->AddComponent<ParticleSystem>(); }
  // A body as the recipe makes it: the health and the damager on its sphere below.
  ItemHealth* Body(const std::string& name, float diameter, bool withHealth = true) {
    Object* o = scene->CreateObject(name, galaxy->GetObject());
    auto* co = o->AddComponent<CelestialObject>();
    co->diameter = diameter;
    Object* sphere = scene->CreateObject("Sphere", o);
    co->body = sphere;
    // The list starts with one tag so that a test can see whether Arm emptied it or left the
    // damager alone.
    sphere->AddComponent<ItemContactDamager>()->SetDamagableObjects({"Celestial Body"});
    return withHealth ? sphere->AddComponent<ItemHealth>() : nullptr;
  }
  // A missing effect reads as "none", so the comparison fails with a clear text instead of
  // following an empty reference.
  static std::string EffectName(const Ref<ParticleSystem>& p) { return p ? p->GetObject()->name : "none"; }

  GalaxyManager* galaxy = nullptr;
  BodyArmer* armer = nullptr;
};

// The host gets the host's health, the others the body's; each takes the smallest set that
// covers it, and one beyond every set the largest; their own damagers are disarmed.
TEST_F(BodyArmerTest, BodiesTakeTheirHealthAndTheSmallestEffectsThatCoverThem) {
  struct Case {
    const char* name;
    float diameter;
    float health;
    const char* set;
  };
  // 650 is too large for the 300 set, so 700 is taken. A diameter of 300 equals the first set's
  // and still counts as covered. 5000 exceeds both and falls back to 700.
  const Case cases[] = {
      {"Host", 650.f, 1000.f, "700"},
      {"Moon", 300.f, 300.f, "300"},
      {"Giant", 5000.f, 300.f, "700"},
  };
  std::vector<ItemHealth*> healths;
  for (const Case& c : cases) healths.push_back(Body(c.name, c.diameter));
  Body("Dust", 10.f, false);  // no health: left as it is
  armer->Arm(*galaxy);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const ItemHealth* h = healths[i];
    EXPECT_FALSE(h->immortal);
    EXPECT_EQ(h->health, c.health);
    EXPECT_EQ(h->maxHealth, c.health);
    EXPECT_EQ(EffectName(h->scratchEffect), std::string("Scratch ") + c.set);
    EXPECT_EQ(EffectName(h->normalDamageEffect), std::string("Impact ") + c.set);
    EXPECT_EQ(EffectName(h->deathEffect), std::string("Explosion ") + c.set);
    EXPECT_EQ(EffectName(h->deathDisplayItem), std::string("Debris ") + c.set);
    EXPECT_TRUE(h->GetObject()->GetComponent<ItemContactDamager>()->damagableObjectTags.empty());
  }
}

TEST_F(BodyArmerTest, WithoutEffectsBodiesStayAsTheyWere) {
  ItemHealth* h = Body("Host", 500.f);
  // With no set to choose from, Arm changes nothing at all: the body stays immortal and its
  // damager keeps its one tag.
  armer->effectSets.clear();
  armer->Arm(*galaxy);
  EXPECT_TRUE(h->immortal);
  EXPECT_EQ(h->GetObject()->GetComponent<ItemContactDamager>()->damagableObjectTags.size(), 1u);
}

}  // namespace
}  // namespace sky
