/*
 * Checks when a SelftDestructionController kills the ItemHealth on its own object and when it
 * leaves it alone. The controller has to find that health first, on its first frame or through
 * Rescan, and a request made earlier does nothing. A forced request first takes away immortality,
 * while an unforced one respects it; neither acts on health that is disabled or already depleted.
 */
#include <vector>

#include "damage/ItemHealth.h"
#include "damage/SelftDestructionController.h"
#include "platform/Ref.h"
#include "support/HealthTestFixture.h"

namespace sky {
namespace {

class SelfDestruction : public test::HealthFixture {
 protected:
  // A satellite whose controller has had its first frame.
  SelftDestructionController* Satellite(bool immortal, float health) {
    ItemHealth* h = Item("Satellite", Vec3(0.f), [&](ItemHealth& s) {
      s.immortal = immortal;
      s.health = health;
    });
    auto* c = h->GetObject()->AddComponent<SelftDestructionController>();
    Frames(1);
    return c;
  }
};

TEST_F(SelfDestruction, KillsWhenMortalOrForced) {
  struct Case {
    const char* name;
    bool immortal;
    bool forced;
    bool dies;
  };
  const std::vector<Case> cases = {
      {"forced on an immortal", true, true, true},
      {"unforced on an immortal", true, false, false},
      {"unforced on a mortal", false, false, true},
      {"forced on a mortal", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelftDestructionController* s = Satellite(c.immortal, 40.f);
    ItemHealth* h = s->itemHealth.Get();
    ASSERT_NE(h, nullptr);
    // A Ref, because the object may be destroyed before the last checks and a plain pointer would
    // then dangle.
    Ref<Object> sat = s->GetObject();
    float taken = 0.f;
    // Measured from the starting 40 and not from the previous value, so it holds the total lost so
    // far.
    h->NormalDamageTaken.Add([&] { taken = 40.f - h->GetHealth(); });
    h->ApplyDamage(0.5f, "Body", true, true);  // a named hit just before must not block it
    s->SelfDestruct(c.forced);
    EXPECT_EQ(h->IsAlive(), !c.dies);
    EXPECT_EQ(h->IsImmortal(), c.immortal && !c.forced);
    if (c.dies) {
      // 41 lost from 40 leaves health at -1: the killing damage goes past zero and is not clamped
      // there, with or without the earlier 0.5 hit.
      EXPECT_FLOAT_EQ(taken, 41.f);
      EXPECT_TRUE(h->deathInAction);  // dies with its death effects
    }
    Frames(2);
    EXPECT_EQ(static_cast<bool>(sat), !c.dies);
    // A survivor is removed so that the next case does not share the scene with it.
    if (sat) Scene::Destroy(sat.Get());
    Frames(1);
  }
}

TEST_F(SelfDestruction, IgnoresMissingDisabledAndDeadHealth) {
  // No health at all.
  Object* bare = scene->CreateObject("Bare");
  auto* none = bare->AddComponent<SelftDestructionController>();
  Frames(1);
  none->SelfDestruct(true);
  Frames(1);
  EXPECT_EQ(bare->ChildCount(), 0u);
  EXPECT_FALSE(bare->IsDestroyPending());

  // Disabled health.
  SelftDestructionController* s = Satellite(false, 40.f);
  s->itemHealth->SetEnabled(false);
  s->SelfDestruct(true);
  EXPECT_TRUE(s->itemHealth->IsAlive());

  // Dead already: no second death.
  SelftDestructionController* d = Satellite(false, 40.f);
  ItemHealth* h = d->itemHealth.Get();
  int deaths = 0;
  h->HealthDepleted.Add([&] { ++deaths; });
  // 100 damage against 40 health is the one death counted; the forced request after it must not
  // raise the count to 2.
  h->ApplyDamage(100.f, "", false, false);
  d->SelfDestruct(true);
  EXPECT_EQ(deaths, 1);
}

TEST_F(SelfDestruction, HealthIsFoundAtTheFirstFrameOrByRescan) {
  ItemHealth* h = Item("Satellite", Vec3(0.f), [](ItemHealth& s) {
    s.immortal = false;
    s.health = 10.f;
  });
  auto* s = h->GetObject()->AddComponent<SelftDestructionController>();
  s->SelfDestruct(true);  // added this frame: not resolved yet
  EXPECT_TRUE(h->IsAlive());
  // Resolves the health at once, with no frame in between, so the same request now kills.
  s->Rescan();
  s->SelfDestruct(true);
  EXPECT_FALSE(h->IsAlive());
}

}  // namespace
}  // namespace sky
