#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "hud/BodyCard.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Sun -> Orbitee Terra -> Terra (300 / 400 off the sun) -> Orbitee Luna -> Luna, and satellites
// on pivots of their own below Terra.
class BodyCardTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    Frames(1);  // the controller's first frame clears the focus list
    sun = Body("Sun", nullptr, 0.f);
    terra = Body("Terra", sun->GetObject(), 250.f);
    terra->GetObject()->Parent()->SetLocalPosition({300.f, 0.f, 400.f});
    terra->orbitalMajorDiameter = 10.f;
    terra->orbitalMinorDiameter = 8.f;  // e = 0.6
    terra->orbitalPeriod = -12.5f;
    luna = Body("Luna", terra->GetObject(), 80.f);
    card = scene->CreateObject("Card")->AddComponent<BodyCard>();
    card->universe = um;
    for (Ref<Text>* t : {&card->txtKind, &card->txtSatellites, &card->txtOrbit})
      *t = scene->CreateObject("Text")->AddComponent<Text>();
    card->healthBar = scene->CreateObject("Health Bar");
    card->imHealthFill = scene->CreateObject("Fill", card->healthBar.Get())->AddComponent<Image>();
    for (CelestialObject* co : {sun, terra, luna}) um->CyclingCOList().emplace_back(co);
  }
  // A body below `parent` (on a pivot of its own, as the orbits put it), with a sphere whose
  // health is `health` of 300 (0: no health at all, a body that never takes damage).
  CelestialObject* Body(const char* name, Object* parent, float health) {
    Object* holder = parent ? scene->CreateObject(std::string("Orbitee ") + name, parent) : nullptr;
    auto* co = scene->CreateObject(name, holder)->AddComponent<CelestialObject>();
    co->body = scene->CreateObject("Sphere", co->GetObject());
    if (health > 0.f) {
      auto* h = co->body->AddComponent<ItemHealth>();
      h->immortal = false;
      h->maxHealth = 300.f;
      h->SetHealth(health, true);
    }
    return co;
  }
  ItemHealth* Satellite(float health) {
    Object* pivot = scene->CreateObject("Orbitee Beacon", terra->GetObject());
    Object* s = scene->CreateObject("Beacon", pivot);
    s->tag = "Satellite";
    auto* h = s->AddComponent<ItemHealth>();
    h->immortal = false;
    h->maxHealth = 50.f;
    h->SetHealth(health, true);
    return h;
  }
  std::string Shown() {
    card->Refresh();
    return card->txtKind->text + " | " + card->txtSatellites->text + " | " + card->txtOrbit->text;
  }

  UniverseManager* um = nullptr;
  CelestialObject *sun = nullptr, *terra = nullptr, *luna = nullptr;
  BodyCard* card = nullptr;
};

TEST_F(BodyCardTest, NamesTheKindHealthSatellitesAndOrbitOfTheBodyInFocus) {
  ItemHealth* worn = Satellite(20.f);
  Satellite(50.f);
  const struct {
    int focus;
    const char* shown;
    float fill;  // < 0: no bar, the body has no health to run down
  } cases[] = {
      {1, "Planet, health 250 / 300 | Satellites: 2, health 70 / 100 | Orbit: 500 from Sun, -12.5 RPM, e=0.6000",
       250.f / 300.f},
      {0, "Host, immortal | Satellites: none | Orbit: none, the host", -1.f},
      {2, "Moon, health 80 / 300 | Satellites: none | Orbit: 0 from Terra, 1.0 RPM, e=0.0000", 80.f / 300.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    um->SetCurrentCO(c.focus);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(card->healthBar->ActiveSelf(), c.fill >= 0.f);
    if (c.fill >= 0.f) {
      EXPECT_NEAR(card->imHealthFill->FillAmount(), c.fill, 1e-4f);
    }
  }
  // A refill shows on the card at once.
  um->SetCurrentCO(1);
  worn->ResumeHealth(-1.f);
  Frames(20);  // a few refreshes
  EXPECT_EQ(card->txtSatellites->text, "Satellites: 2, health 100 / 100");
  terra->body->GetComponent<ItemHealth>()->deathInAction = true;
  EXPECT_EQ(card->txtKind->text.substr(0, 6), "Planet");
  EXPECT_EQ(Shown().substr(0, 17), "Planet, destroyed");
  EXPECT_FALSE(card->healthBar->ActiveSelf()) << "a destroyed body has no health left to show";
  um->SetCurrentCO(2);
  Shown();
  EXPECT_TRUE(card->healthBar->ActiveSelf()) << "the bar is back for a body with health";
}


// The satellites' health is looked up once and kept while nothing changes: each change below
// must still reach the card's sum at its next refresh.
TEST_F(BodyCardTest, SatelliteHealthFollowsSatellitesThatComeGoAndChangeTheirHealth) {
  um->SetCurrentCO(1);
  ItemHealth* first = Satellite(10.f);
  ItemHealth* second = Satellite(20.f);
  Satellite(30.f);
  ASSERT_NE(Shown().find("Satellites: 3, health 60 / 150"), std::string::npos) << Shown();
  const struct {
    const char* change;
    std::function<void()> make;
    const char* satellites;
  } steps[] = {
      {"one destroyed", [&] { Scene::Destroy(second->GetObject()); }, "Satellites: 2, health 40 / 100"},
      {"another in its place", [&] { Satellite(45.f); }, "Satellites: 3, health 85 / 150"},
      {"a health replaced",
       [&] {
         // The new one comes first, so it cannot take the old one's memory.
         ItemHealth* h = first->GetObject()->AddComponent<ItemHealth>();
         h->immortal = false;
         h->maxHealth = 200.f;
         h->SetHealth(200.f, true);
         Scene::Destroy(first);
         first = h;
       },
       "Satellites: 3, health 275 / 300"},
      {"a satellite moved off the body", [&] { first->GetObject()->Parent()->SetParent(nullptr); },
       "Satellites: 2, health 75 / 100"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    Shown();  // the last state is known before the change
    step.make();
    Frames(1);
    EXPECT_NE(Shown().find(step.satellites), std::string::npos) << card->txtSatellites->text;
  }
}

}  // namespace
}  // namespace sky
