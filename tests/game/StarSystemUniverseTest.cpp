#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/ScrollingMessageController.h"
#include "orbits/CelestialObject.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class RandomGalaxy : public test::SceneFixture {
 protected:
  RandomGalaxy() {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    log = scene->CreateObject("HUD")->AddComponent<ScrollingMessageController>();
    um->smcMessage = log;
    Object* holder = scene->CreateObject("Star System Creator");
    holder->SetActive(false);  // no name lists: the fallback names
    creator = holder->AddComponent<StarSystemCreator>();
    um->starSystemCreator = creator;
    Object* t = scene->CreateTemplate("Random Galaxy");
    galaxyTemplate = t->AddComponent<GalaxyManager>();
    galaxyTemplate->IDName = "Random";
    Frames(1);  // the controller's first frame: the start screen
  }

  UniverseManager* um = nullptr;
  ScrollingMessageController* log = nullptr;
  StarSystemCreator* creator = nullptr;
  GalaxyManager* galaxyTemplate = nullptr;
};

// A template may bring bodies of its own: the first of them, not the generated host, names the
// formation, and the generated bodies follow it in the focus list.
TEST_F(RandomGalaxy, TheFirstBodyOfTheTemplateNamesTheFormation) {
  Object* own = scene->CreateObject("Nebula", galaxyTemplate->GetObject());
  own->AddComponent<CelestialObject>()->nameID = "Old Nebula";
  um->RandomizeGalaxyManager(galaxyTemplate);
  auto& list = um->GetCurrentGalaxyManager()->celestialObjectList;
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0]->GetNameID(), "Old Nebula");
  EXPECT_EQ(list[1]->GetObject()->name, "Host");
  EXPECT_EQ(log->messageList.front(),
            "Old Nebula formed with " + std::to_string(list[1]->GetSiblingCount()) + " planets");
}

}  // namespace
}  // namespace sky
