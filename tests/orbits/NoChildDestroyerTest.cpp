#include "orbits/CelestialObject.h"
#include "orbits/NoChildDestroyer.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "support/GalaxyTestFixture.h"

namespace sky {
namespace {

class NoChildDestroyerTest : public test::GalaxyFixture {};

TEST_F(NoChildDestroyerTest, PivotRemovesItselfAtTheEndOfTheFrameItsBodyDies) {
  // Destroys its target during the every-frame pass of the frame it is armed.
  class Killer : public Component {
    SKY_COMPONENT(Killer)
   public:
    Ref<Object> victim;
    bool armed = false;
    void Update() override {
      if (armed && victim) Scene::Destroy(victim.Get());
    }
  };
  Object* galaxy = scene->Instantiate(*MakeGalaxyTemplate());
  auto* killer = scene->CreateObject("killer")->AddComponent<Killer>();
  Frames(2);
  Ref<Object> pivot = galaxy->Find("Sun/Orbitee Terra/Terra/Orbitee Luna");
  ASSERT_TRUE(pivot);
  killer->victim = pivot->Find("Luna");
  killer->armed = true;
  Frames(1);
  EXPECT_FALSE(pivot);
  EXPECT_NE(galaxy->Find("Sun/Orbitee Terra/Terra"), nullptr);  // the planet stays
  EXPECT_NE(galaxy->Find("Sun/Orbitee Ares Prime"), nullptr);

  // A satellite attached later counts as well.
  auto* sun = galaxy->Find("Sun")->GetComponent<CelestialObject>();
  sun->AttachSibling(scene->CreateObject("sat")->AddComponent<CelestialObject>());
  EXPECT_EQ(sun->orbiteeIndex, 3);
}

}  // namespace
}  // namespace sky
