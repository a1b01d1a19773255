/*
 * Checks that an orbit pivot removes itself in the frame in which it is found without children,
 * and stays otherwise. Each test instantiates a galaxy, lets it run two frames, takes the body off
 * a pivot in some way and runs one more frame. Pivots are held by Ref, which turns false once the
 * object is gone, so the outcome can be read without touching a dead object.
 */
#include <functional>
#include <vector>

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
      // Once the victim is gone the Ref is false, so an armed killer does nothing in later frames.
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
  // A single frame has to cover both steps: the body's destruction and the pivot's own removal
  // after it.
  Frames(1);
  EXPECT_FALSE(pivot);
  EXPECT_NE(galaxy->Find("Sun/Orbitee Terra/Terra"), nullptr);  // the planet stays
  EXPECT_NE(galaxy->Find("Sun/Orbitee Ares Prime"), nullptr);

  // A satellite attached later counts as well.
  auto* sun = galaxy->Find("Sun")->GetComponent<CelestialObject>();
  sun->AttachSibling(scene->CreateObject("sat")->AddComponent<CelestialObject>());
  // The two planet pivots and the new satellite make three. Luna's pivot hung under Terra, so its
  // removal does not touch the sun's count.
  EXPECT_EQ(sun->orbiteeIndex, 3);
}

TEST_F(NoChildDestroyerTest, OnlyAChildlessPivotGoesHoweverItsChildrenCameAndWent) {
  // Whether a pivot has children is read from the pose links, so every way a child leaves or
  // arrives must reach them.
  struct Case {
    const char* what;
    // Receives the pivot, the body under it and an unrelated object that can serve as a new
    // parent.
    std::function<void(Object& pivot, Object& body, Object& elsewhere)> change;
    bool pivotStays;
  };
  const std::vector<Case> cases = {
      {"body moved to another parent", [](Object&, Object& b, Object& e) { b.SetParent(&e); }, false},
      {"body made a root", [](Object&, Object& b, Object&) { b.SetParent(nullptr); }, false},
      {"body gone now", [this](Object&, Object& b, Object&) { scene->DestroyImmediate(&b); }, false},
      {"body swapped for a new child",
       [this](Object& p, Object& b, Object&) {
         // The pivot is childless between these two calls and still stays: what counts is its
         // state when the frame runs, not each change.
         scene->DestroyImmediate(&b);
         scene->CreateObject("newcomer", &p);
       },
       true},
      {"body moved away and back", [](Object& p, Object& b, Object& e) {
         b.SetParent(&e);
         b.SetParent(&p);
       },
       true},
      {"a copy placed under it, then the body gone",
       [this](Object& p, Object& b, Object&) {
         // The copy has to be made first, while the body it is made from still exists.
         scene->Instantiate(b, &p);
         scene->DestroyImmediate(&b);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* galaxy = scene->Instantiate(*MakeGalaxyTemplate());
    Object* elsewhere = scene->CreateObject("elsewhere");
    Frames(2);
    Ref<Object> pivot = galaxy->Find("Sun/Orbitee Ares Prime");
    ASSERT_TRUE(pivot);
    c.change(*pivot, *pivot->Find("Ares"), *elsewhere);
    Frames(1);
    EXPECT_EQ(static_cast<bool>(pivot), c.pivotStays);
    // Removed at once, so the next case starts with a fresh galaxy.
    scene->DestroyImmediate(galaxy);
    scene->DestroyImmediate(elsewhere);
  }
}

}  // namespace
}  // namespace sky
