/*
 * Covers how the controller sets up a galaxy, moves the focus through its bodies and clears it all
 * again. A galaxy comes from a template, applied as it is or filled with a random star system; its
 * body list becomes the focus list, and each focus change goes on to the log, the texts, the light
 * and the followers. The start screen drops galaxy and focus and empties the log, so tests run the
 * first frame before they apply anything. Destroyed objects leave only with a frame, which is why
 * many checks come after one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuChaosParameters.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/GalaxyTestFixture.h"

namespace sky {
namespace {

// A controller with log, name texts and anchor, and a template holding the bodies Sun, Terra, Luna
// and Ares. The controller has not had its first frame, so a test can still add references before
// start-up.
class Universe : public test::GalaxyFixture {
 protected:
  void SetUp() override {
    Object* root = scene->CreateObject("Universe");
    um = root->AddComponent<UniverseManager>();
    Object* hud = scene->CreateObject("HUD");
    log = hud->AddComponent<ScrollingMessageController>();
    um->smcMessage = log;
    um->txtGalaxy = scene->CreateObject("Galaxy Name", hud)->AddComponent<Text>();
    um->txtCelestialObject = scene->CreateObject("Body Name", hud)->AddComponent<Text>();
    anchor = scene->CreateObject("Anchor");
    // Away from the origin, so that a galaxy placed in world space instead of relative to the
    // anchor would be noticed.
    anchor->SetPosition(Vec3(10, 20, 30));
    um->galaxyManagerAnchor = anchor;
    // Counts announced focus changes; tests compare it before and after a step, since applying a
    // galaxy announces one too.
    um->CyclingCOIndexChanged.Add([this] { ++events; });
    galaxyTemplate = MakeGalaxyTemplate()->GetComponent<GalaxyManager>();
  }
  ~Universe() override {
    // Platform and screen settings are static and would otherwise carry over into later tests.
    Application::SetPlatformForTests(std::nullopt);
    Screen::Reset();
  }
  // The controller's first frame puts it on the start screen (clearing any galaxy).
  void StartController() { Frames(1); }

  // Messages in the log, oldest first.
  const std::vector<std::string>& Messages() const { return log->messageList; }
  std::vector<GalaxyManager*> GalaxiesInScene() const {
    std::vector<GalaxyManager*> out;
    // Walks the live scene with hidden objects included. The templates are not among its roots, so
    // a single result means that just one copy exists. Galaxies waiting for destruction are not
    // counted.
    for (const auto& root : scene->Roots())
      for (GalaxyManager* gm : root->GetComponentsInChildren<GalaxyManager>(true))
        if (!gm->GetObject()->IsDestroyPending()) out.push_back(gm);
    return out;
  }
  template <class M>
  M* Menu(const char* name, bool shown) {
    Object* o = scene->CreateObject(name);
    // Set before the component is added, so the menu begins its life in the wanted state.
    o->SetActive(shown);
    return o->AddComponent<M>();
  }
  std::string FocusName() {
    // The focus can be none, either because there is no galaxy or because the body in the list has
    // been destroyed.
    CelestialObject* co = um->GetCurrentCO();
    return co ? co->GetObject()->name : "<none>";
  }

  UniverseManager* um = nullptr;
  ScrollingMessageController* log = nullptr;
  Object* anchor = nullptr;
  GalaxyManager* galaxyTemplate = nullptr;
  int events = 0;
};

TEST_F(Universe, StartsOnTheStartScreenWithEveryMenuInItsPlace) {
  // Each menu starts in the opposite of its expected state, so a menu that start-up forgets fails
  // the test.
  um->menuGalaxySelection = Menu<MenuGalaxySelection>("Selection", false);
  um->menuGameControl = Menu<MenuGameControl>("Control", true);
  um->menuPause = Menu<MenuPause>("Pause", true);
  um->menuSnapshot = Menu<MenuSnapshot>("Snapshot", true);
  um->menuChaosParameters = Menu<MenuChaosParameters>("Chaos", true);
  log->AddMessage("left over", false);

  Frames(1);
  EXPECT_TRUE(um->menuGalaxySelection->IsShown());
  EXPECT_FALSE(um->menuGameControl->IsShown());
  EXPECT_FALSE(um->menuPause->IsShown());
  EXPECT_FALSE(um->menuSnapshot->IsShown());
  EXPECT_FALSE(um->menuChaosParameters->IsShown());
  EXPECT_EQ(log->GetMessageCount(), 0);
  EXPECT_EQ(um->GetCurrentCO(), nullptr);
  EXPECT_EQ(um->GetCurrentCOIndex(), -1);
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);
  // Having no focus at start-up is the initial state, not a change to announce.
  EXPECT_EQ(events, 0);
}

TEST_F(Universe, KeepsThePhoneAwakeOnlyOnAndroid) {
  struct Case {
    RuntimePlatform platform;
    int timeout;
  };
  for (const Case& k : std::vector<Case>{{RuntimePlatform::LinuxPlayer, Screen::SystemSetting},
                                         {RuntimePlatform::Android, Screen::NeverSleep}}) {
    Screen::Reset();
    Screen::SetSleepTimeout(Screen::SystemSetting);
    Application::SetPlatformForTests(k.platform);
    // The fixture's controller is past its first frame in the second round, so each platform gets
    // a new one whose start-up runs under it.
    scene->CreateObject("another")->AddComponent<UniverseManager>();
    Frames(1);
    EXPECT_EQ(Screen::SleepTimeout(), k.timeout);
  }
}

TEST_F(Universe, AppliedGalaxyIsPlacedNamedLoggedAndFocusedOnItsFirstBody) {
  galaxyTemplate->GetObject()->SetActive(false);  // templates may be stored hidden
  // This offset must not survive: the copy belongs exactly on the anchor, at local position zero.
  galaxyTemplate->GetObject()->SetPosition(Vec3(7, 7, 7));
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);

  GalaxyManager* gm = um->GetCurrentGalaxyManager();
  ASSERT_NE(gm, nullptr);
  // The controller works on a copy, so the template stays usable for further visits.
  ASSERT_NE(gm, galaxyTemplate);
  Object* galaxy = gm->GetObject();
  EXPECT_EQ(galaxy->Parent(), anchor);
  EXPECT_EQ(galaxy->LocalPosition(), Vec3(0.f));
  EXPECT_TRUE(galaxy->ActiveInHierarchy());
  EXPECT_EQ(um->txtGalaxy->text, "Milky Test");
  // The exact order matters: the arrival is logged before the first focus is.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Travelled to Milky Test", "Zooming to Sun"}));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(um->GetCurrentCOIndex(), 0);
  EXPECT_EQ(um->GetCurrentCO(), galaxy->Find("Sun")->GetComponent<CelestialObject>());
  EXPECT_EQ(um->txtCelestialObject->text, "Sun");
  EXPECT_EQ(gm->lightTarget.Get(), galaxy->Find("Sun"));
  EXPECT_EQ(gm->lightDirectionController->lookAtTarget.Get(), galaxy->Find("Sun"));
  // The focus list is the galaxy's own list, not a copy.
  EXPECT_EQ(&um->CyclingCOList(), &gm->celestialObjectList);
  // Emptying the list through the galaxy must show on the controller's side, which a copied list
  // would not do.
  gm->ClearCOList();
  EXPECT_TRUE(um->CyclingCOList().empty());
}

TEST_F(Universe, FocusStepsRoundTheListAndAnnouncesOnlyRealChanges) {
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);  // bodies: Sun, Terra, Luna, Ares
  ASSERT_EQ(um->CyclingCOList().size(), 4u);
  struct Case {
    int set;
    int index;
    bool event;
    const char* zoom;  // scene-object name, not the body's display name
  };
  // Each case starts from the focus the one before it left. An index is taken modulo the four
  // bodies and made non-negative: 5 becomes 1, and -6 % 4 is -2 in C++, which plus 4 gives 2. The
  // 1 after 5 and the 8 after -4 land on the body already in focus, so they neither log nor
  // announce.
  const std::vector<Case> cases = {
      {5, 1, true, "Terra"}, {1, 1, false, nullptr}, {3, 3, true, "Ares"}, {4, 0, true, "Sun"},
      {-1, 3, true, "Ares"}, {-6, 2, true, "Luna"},  {-4, 0, true, "Sun"}, {8, 0, false, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "SetCurrentCO(" << k.set << ")");
    const int eventsBefore = events;
    const int logged = log->GetMessageCount();
    um->SetCurrentCO(k.set);
    EXPECT_EQ(um->GetCurrentCOIndex(), k.index);
    EXPECT_EQ(events - eventsBefore, k.event ? 1 : 0);
    if (k.zoom) {
      EXPECT_EQ(Messages().back(), std::string("Zooming to ") + k.zoom);
      EXPECT_EQ(um->txtCelestialObject->text, k.zoom);
      EXPECT_EQ(um->GetCurrentGalaxyManager()->lightTarget->name, k.zoom);
    } else {
      EXPECT_EQ(log->GetMessageCount(), logged);
    }
  }
}

TEST_F(Universe, AdvanceWrapsAndCycleNeedsAFollowerToStop) {
  StartController();
  um->CycleCO();
  EXPECT_EQ(um->AdvanceCurrentCO(), -1);  // nothing to focus yet
  um->ApplyGalaxyManager(galaxyTemplate);
  um->SetCurrentCO(3);
  EXPECT_EQ(um->AdvanceCurrentCO(), 0);
  EXPECT_EQ(FocusName(), "Sun");
  EXPECT_EQ(um->AdvanceCurrentCO(), 1);

  const int before = events;
  um->CycleCO();  // no follower to stop: nothing happens
  EXPECT_EQ(um->GetCurrentCOIndex(), 1);
  EXPECT_EQ(events, before);
  // CycleCO() moves on only when there is a random follower to stop, while AdvanceCurrentCO() has
  // just worked without one.
  um->rcpGOToStopList.emplace_back(scene->CreateObject("rcp")->AddComponent<RandomCopyPosition>());
  um->CycleCO();
  EXPECT_EQ(um->GetCurrentCOIndex(), 2);
  EXPECT_EQ(events, before + 1);

  // With one body nothing changes and nothing fires.
  Object* solo = scene->CreateTemplate("Solo");
  solo->AddComponent<GalaxyManager>()->IDName = "Solo";
  scene->CreateObject("Star", solo)->AddComponent<CelestialObject>();
  um->ApplyGalaxyManager(solo->GetComponent<GalaxyManager>());
  // Taken after the galaxy was applied, as that announces the first focus itself.
  const int soloEvents = events;
  // The step from the only body wraps back to index 0, which is no change.
  EXPECT_EQ(um->AdvanceCurrentCO(), 0);
  EXPECT_EQ(events, soloEvents);
}

TEST_F(Universe, FocusChangePausesRandomFollowersAndRetargetsPeriodicOnes) {
  StartController();
  auto* rcpA = scene->CreateObject("rcpA")->AddComponent<RandomCopyPosition>();
  auto* rcpB = scene->CreateObject("rcpB")->AddComponent<RandomCopyPosition>();
  auto* pcp = scene->CreateObject("pcp")->AddComponent<PeriodicCopyPosition>();
  // Starts paused so that the check below can tell that the focus change resumed it.
  pcp->Pause();
  um->rcpGOToStopList = {rcpA, nullptr, rcpB};  // an empty entry is skipped
  um->pcpGOToSetList = {nullptr, pcp};
  um->ApplyGalaxyManager(galaxyTemplate);
  EXPECT_TRUE(rcpA->paused);
  EXPECT_TRUE(rcpB->paused);
  EXPECT_FALSE(pcp->paused);
  Object* galaxy = um->GetCurrentGalaxyManager()->GetObject();
  EXPECT_EQ(pcp->targetPosition.Get(), galaxy->Find("Sun"));
  // Both followers are put back into the wrong state, which shows that a later focus change acts
  // on them just as the first one did.
  rcpA->Resume();
  pcp->Pause();
  um->CycleCO();
  EXPECT_TRUE(rcpA->paused);
  EXPECT_FALSE(pcp->paused);
  EXPECT_EQ(pcp->targetPosition.Get(), um->GetCurrentCO()->GetObject());
  EXPECT_EQ(um->GetCurrentCO()->GetObject()->name, "Terra");
}

TEST_F(Universe, ANewGalaxyReplacesTheOldOneWhicheverWayItComes) {
  StartController();
  struct Case {
    const char* what;
    bool randomize;
  };
  for (const Case& k : std::vector<Case>{{"apply", false}, {"randomize", true}}) {
    SCOPED_TRACE(k.what);
    um->ApplyGalaxyManager(galaxyTemplate);
    // A Ref reads as empty once its object is destroyed, so it can tell later whether the old
    // galaxy is gone.
    Ref<Object> old = um->GetCurrentGalaxyManager()->GetObject();
    // Moves the focus away from 0, so the index 0 expected below must come from a reset rather
    // than be left over.
    um->SetCurrentCO(2);
    const int before = events;
    if (k.randomize) {
      um->RandomizeGalaxyManager(galaxyTemplate);
    } else {
      um->ApplyGalaxyManager(galaxyTemplate);
    }
    // Destruction takes effect with the frame; before it the old galaxy would still be reachable
    // through the Ref.
    Frames(1);
    EXPECT_FALSE(old);  // nothing orphaned
    ASSERT_EQ(GalaxiesInScene().size(), 1u);
    EXPECT_EQ(GalaxiesInScene()[0], um->GetCurrentGalaxyManager());
    // A fresh focus on the new galaxy's first body, announced.
    EXPECT_EQ(um->GetCurrentCOIndex(), 0);
    // Dropping the old galaxy's focus is not announced on its own, so the replacement gives a
    // single event.
    EXPECT_EQ(events, before + 1);
    EXPECT_EQ(um->GetCurrentCO()->GetObject()->Parent(), um->GetCurrentGalaxyManager()->GetObject());
    EXPECT_EQ(um->CyclingCOList().size(), 4u);
    um->SetStartupMenuStatus();
    Frames(1);
  }
}

TEST_F(Universe, ReturningToTheStartScreenDestroysTheGalaxyAndForgetsTheFocus) {
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);
  um->SetCurrentCO(1);
  Ref<Object> galaxy = um->GetCurrentGalaxyManager()->GetObject();
  // The bodies need frames to arrange their orbits; only then does Terra hang under a pivot below
  // the Sun.
  Frames(2);
  Ref<Object> pivot = galaxy->Find("Sun/Orbitee Terra");
  ASSERT_TRUE(pivot);
  um->SetStartupMenuStatus();
  // The controller forgets galaxy, list and focus within the call itself, although the objects
  // last until the next frame.
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);
  EXPECT_TRUE(um->CyclingCOList().empty());
  EXPECT_EQ(um->GetCurrentCOIndex(), -1);
  EXPECT_EQ(um->GetCurrentCO(), nullptr);
  EXPECT_EQ(log->GetMessageCount(), 0);
  EXPECT_EQ(um->txtCelestialObject->text, "Terra");  // texts stay as they are
  Frames(1);
  EXPECT_FALSE(galaxy);
  // The pivot was made at run time and not by the template; it goes too because it hangs inside
  // the galaxy.
  EXPECT_FALSE(pivot);
  EXPECT_TRUE(GalaxiesInScene().empty());
  // Without a galaxy and without a template there is nothing to set up.
  const int before = events;
  um->ApplyGalaxyManager(nullptr);
  um->RandomizeGalaxyManager(nullptr);
  // With an empty list there is nothing to take the index modulo of, so the call has to stop
  // before that.
  um->SetCurrentCO(0);
  EXPECT_EQ(log->GetMessageCount(), 0);
  EXPECT_EQ(events, before);
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);
}

TEST_F(Universe, SecondVisitLogsOneZoomPerFocusChange) {
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);
  um->SetStartupMenuStatus();
  um->ApplyGalaxyManager(galaxyTemplate);
  // The start screen emptied the log, so these are the lines of the second visit alone. A listener
  // registered again on each visit would show up here as a doubled zoom line.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Travelled to Milky Test", "Zooming to Sun"}));
  um->SetCurrentCO(1);
  um->SetCurrentCO(2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Travelled to Milky Test", "Zooming to Sun", "Zooming to Terra",
                                                  "Zooming to Luna"}));
  // Setting up the same galaxy again keeps its bodies and focuses the first one again.
  const int before = events;
  // A null template is accepted while a galaxy exists and means the current one, in contrast to
  // the start screen, where it does nothing.
  um->ApplyGalaxyManager(nullptr);
  EXPECT_EQ(um->CyclingCOList().size(), 4u);
  EXPECT_EQ(um->GetCurrentCOIndex(), 0);
  EXPECT_EQ(Messages().back(), "Zooming to Sun");
  EXPECT_EQ(Messages()[Messages().size() - 2], "Travelled to Milky Test");
  EXPECT_EQ(events, before + 1);
}

TEST_F(Universe, GalaxyWithoutBodiesGetsNoFocus) {
  StartController();
  Object* empty = scene->CreateTemplate("Void");
  empty->AddComponent<GalaxyManager>()->IDName = "The Void";
  for (bool randomize : {false, true}) {
    SCOPED_TRACE(randomize ? "randomize" : "apply");
    if (randomize) {
      um->RandomizeGalaxyManager(empty->GetComponent<GalaxyManager>());
    } else {
      um->ApplyGalaxyManager(empty->GetComponent<GalaxyManager>());
    }
    EXPECT_NE(um->GetCurrentGalaxyManager(), nullptr);
    EXPECT_EQ(um->GetCurrentCOIndex(), -1);
    EXPECT_EQ(um->GetCurrentCO(), nullptr);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Messages().back(), "Travelled to The Void");
    // Advancing through an empty list must leave the focus at none and stay silent.
    um->AdvanceCurrentCO();
    EXPECT_EQ(events, 0);
  }
}

TEST_F(Universe, RandomSystemTakesItsLimitsAndLogsFormationTravelAndZoomInOrder) {
  StartController();
  auto* creator = scene->CreateObject("Creator")->AddComponent<StarSystemCreator>();
  um->starSystemCreator = creator;
  auto* chaos = Menu<MenuChaosParameters>("Chaos", false);
  Object* voidTemplate = scene->CreateTemplate("Void");
  voidTemplate->AddComponent<GalaxyManager>()->IDName = "The Void";
  struct Case {
    const char* what;
    bool menu;
    int planetMax, moonMax;
    float energyMax;
    int planetLimit, moonLimit;  // the controller's values afterwards
    float energyLimit;
  };
  // The order of the cases matters. The first must find the controller's initial limits of 8, 2
  // and 600, because the menu's values overwrite them and are not put back.
  const std::vector<Case> cases = {
      {"without the menu: the controller's own limits", false, 0, 0, 0, 8, 2, 600},
      {"the menu's limits replace them and stay", true, 3, 1, 1000, 3, 1, 1000},
      {"a menu whose sliders never reported: the host alone", true, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    um->menuChaosParameters = k.menu ? chaos : nullptr;
    // Written straight into the menu's fields, standing for what its sliders would have reported.
    chaos->planetMax = k.planetMax;
    chaos->moonPerPlanetMax = k.moonMax;
    chaos->energyMax = k.energyMax;
    // The template has no bodies of its own, so the generated host is the first entry of the list.
    um->RandomizeGalaxyManager(voidTemplate->GetComponent<GalaxyManager>());
    EXPECT_EQ(um->planetCountLimit, k.planetLimit);
    EXPECT_EQ(um->moonPerPlanetLimit, k.moonLimit);
    EXPECT_EQ(um->energyLimit, k.energyLimit);

    GalaxyManager* gm = um->GetCurrentGalaxyManager();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(um->CyclingCOList().empty());
    CelestialObject* host = um->CyclingCOList()[0].Get();
    const int planets = host->GetSiblingCount();
    // The number of planets is random up to the limit; a limit above zero gives at least one, a
    // limit of zero leaves the host alone.
    EXPECT_LE(planets, k.planetLimit);
    if (k.planetLimit > 0) {
      EXPECT_GE(planets, 1);
    }
    // Every generated body, and only those, can take the focus.
    EXPECT_EQ(um->CyclingCOList().size(), gm->GetObject()->GetComponentsInChildren<CelestialObject>(true).size());
    // The log can be compared as a whole since the start screen emptied it before each round. The
    // formation line uses the host's display name, the zoom line the name of its object.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{host->GetNameID() + " formed with " + std::to_string(planets) + " planets",
                                        "Travelled to The Void", "Zooming to " + host->GetObject()->name}));
    EXPECT_EQ(um->GetCurrentCO(), host);
    um->SetStartupMenuStatus();
    Frames(1);
  }
}

TEST_F(Universe, RandomizeWithoutAGeneratorCollectsTheTemplatesOwnBodies) {
  StartController();
  um->RandomizeGalaxyManager(galaxyTemplate);
  // Without a generator the limits are not used, and they must keep their initial values.
  EXPECT_EQ(um->planetCountLimit, 8);
  EXPECT_EQ(um->moonPerPlanetLimit, 2);
  EXPECT_EQ(um->energyLimit, 600.f);
  ASSERT_EQ(um->CyclingCOList().size(), 4u);
  EXPECT_EQ(FocusName(), "Sun");
  // No formation line here, as no system was generated.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Travelled to Milky Test", "Zooming to Sun"}));
}

TEST_F(Universe, DestroyedBodyInTheListCanBeSteppedOverWithoutHarm) {
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);
  Object* galaxy = um->GetCurrentGalaxyManager()->GetObject();
  Frames(2);
  // The path shows how orbits nest: each orbiting body hangs under a pivot named after it, which
  // is a child of the body it circles.
  Scene::Destroy(galaxy->Find("Sun/Orbitee Terra/Terra/Orbitee Luna/Luna"));
  Frames(1);
  const int logged = log->GetMessageCount();
  // SetCurrentCO() takes the index as it is given, even if the body behind it is gone; passing
  // over dead bodies is left to the single steps.
  um->SetCurrentCO(2);  // Luna's entry now reads none
  EXPECT_EQ(um->GetCurrentCOIndex(), 2);
  EXPECT_EQ(um->GetCurrentCO(), nullptr);
  EXPECT_EQ(log->GetMessageCount(), logged);
  EXPECT_EQ(um->GetCurrentGalaxyManager()->lightTarget->name, "Sun");  // kept
  // Steps on from the stored index 2, which was kept although its entry is empty.
  EXPECT_EQ(um->AdvanceCurrentCO(), 3);
  EXPECT_EQ(FocusName(), "Ares");
}

TEST_F(Universe, FocusStepsSkipBodiesThatDiedAndTheFocusLeavesABodyAsItDies) {
  StartController();
  um->ApplyGalaxyManager(galaxyTemplate);  // bodies: Sun, Terra, Luna, Ares
  Object* galaxy = um->GetCurrentGalaxyManager()->GetObject();
  Frames(2);
  // The sphere of the body named `name`.
  auto sphere = [&](const char* name) -> Object* {
    for (CelestialObject* co : galaxy->GetComponentsInChildren<CelestialObject>(true))
      if (co->GetObject()->name == name) return co->body.Get();
    // Reports the missing name but returns a usable object, so the callers can dereference the
    // result and the test ends with a failure instead of a crash.
    ADD_FAILURE() << "no body " << name;
    return scene->CreateObject("Stand-in");
  };
  // Two ways to die: the sphere destroyed, or its health run out with the wreck still showing.
  Scene::Destroy(sphere("Luna"));
  // Marks the body as dying while its sphere still exists, so a test for a missing sphere alone
  // would not catch it.
  sphere("Ares")->AddComponent<ItemHealth>()->deathInAction = true;
  Frames(1);
  ASSERT_EQ(FocusName(), "Sun");
  struct Step {
    bool forward;
    const char* focus;
  };
  // Indices 2 and 3 are dead. Forward from Terra at 1 the step passes 2 and 3 and wraps to the Sun
  // at 0; backward from 0 it passes 3 and 2 and stops at 1.
  const std::vector<Step> steps = {{true, "Terra"}, {true, "Sun"}, {false, "Terra"}, {false, "Sun"}};
  for (const Step& k : steps) {
    SCOPED_TRACE(std::string(k.forward ? "on to " : "back to ") + k.focus);
    if (k.forward)
      um->AdvanceCurrentCO();
    else
      um->RetreatCurrentCO();
    EXPECT_EQ(FocusName(), k.focus);
    EXPECT_EQ(Messages().back(), std::string("Zooming to ") + k.focus);
  }

  um->SetCurrentCO(1);
  sphere("Terra")->AddComponent<ItemHealth>()->deathInAction = true;
  // Nobody asks for a step here: the controller notices during its frame that the body in focus
  // has died and moves on by itself, past Luna and Ares to the Sun.
  Frames(1);
  EXPECT_EQ(FocusName(), "Sun") << "the focus stays on empty space";
  EXPECT_EQ(Messages().back(), "Zooming to Sun");

  // With every body gone the focus stays where it was, and nothing more is logged.
  Scene::Destroy(sphere("Sun"));
  Frames(1);
  const int logged = log->GetMessageCount();
  // The search for a living body fails in each of these frames, and it must neither change the
  // index nor fill the log.
  Frames(3);
  EXPECT_EQ(um->GetCurrentCOIndex(), 0);
  EXPECT_EQ(log->GetMessageCount(), logged);
  // After a full round without a living body both steps give back the index they started from.
  EXPECT_EQ(um->AdvanceCurrentCO(), 0);
  EXPECT_EQ(um->RetreatCurrentCO(), 0);
}

// A controller with a star system generator and an empty galaxy template, already on the start
// screen. The generator's object is inactive, but the controller calls it directly, so it still
// produces systems.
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
  // Taken from the live galaxy, which is a copy; the template's own list plays no part.
  auto& list = um->GetCurrentGalaxyManager()->celestialObjectList;
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0]->GetNameID(), "Old Nebula");
  EXPECT_EQ(list[1]->GetObject()->name, "Host");
  // The two halves of the line have different sources: the name is that of the template's body at
  // index 0, the planet count that of the generated host at index 1.
  EXPECT_EQ(log->messageList.front(),
            "Old Nebula formed with " + std::to_string(list[1]->GetSiblingCount()) + " planets");
}

// The tolerance is a tenth of the 0.01 lift that followers add in y, so the lift is still checked.
bool Near(Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-3f; }

class FollowersUnderTheController : public test::GalaxyFixture {};

// The controller pauses the random followers at the first focus and points the periodic ones
// at the body in focus; with the pause menu open they keep tracking on real time.
TEST_F(FollowersUnderTheController, PeriodicFollowersTrackTheFocusWhileThePauseMenuHoldsTime) {
  auto* um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
  Object* anchor = scene->CreateObject("Anchor");
  um->galaxyManagerAnchor = anchor;
  Object* pausePanel = scene->CreateObject("Pause");
  um->menuPause = pausePanel->AddComponent<MenuPause>();
  Object* spotA = scene->CreateObject("spotA");
  spotA->SetPosition({100, 0, 0});
  Object* spotB = scene->CreateObject("spotB");
  spotB->SetPosition({-100, 0, 0});
  auto* rcp = scene->CreateObject("rcp")->AddComponent<RandomCopyPosition>();
  rcp->targetPositions = {spotA, spotB};
  // A period of zero lets it jump in each frame, so any frame it runs after being paused could
  // show as a move.
  rcp->updatePeriod = 0.f;
  auto* pcp = scene->CreateObject("pcp")->AddComponent<PeriodicCopyPosition>();
  // Four frames of 0.125 s. Both values are exact in binary, so the summed time has no rounding
  // error and the frame of each copy is fixed.
  pcp->updatePeriod = 0.5f;
  um->rcpGOToStopList = {rcp};
  um->pcpGOToSetList = {pcp};
  Frames(1, 0.125f);  // start screen; the random follower jumps between its spots
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), {100, 0.01f, 0}) ||
              Near(rcp->GetObject()->Position(), {-100, 0.01f, 0}));

  um->ApplyGalaxyManager(MakeGalaxyTemplate()->GetComponent<GalaxyManager>());
  ASSERT_TRUE(rcp->paused);
  // Read after the pause, as the follower was still jumping up to the first focus.
  const Vec3 rcpParked = rcp->GetObject()->Position();
  // Stops game time for the rest of the test, so copies made from here on can come only from a
  // real-time period.
  um->menuPause->ShowMenu(true);
  ASSERT_EQ(Time::TimeScale(), 0.f);

  // The period runs on from the start screen: the copy falls on the sixth frame, then every
  // fourth frame plus one.
  Object* sun = um->GetCurrentCO()->GetObject();
  // The galaxy hangs under the anchor, so moving the anchor moves the Sun, and the follower's z
  // then tells which copy was the last.
  anchor->SetPosition({0, 0, 50});
  // Together with the start-screen frame these make six, so the copy falls on the last of them and
  // takes z = 50.
  Frames(5, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), sun->Position() + Vec3(0, 0.01f, 0)));
  EXPECT_TRUE(Near(sun->Position(), {0, 0, 50}));
  anchor->SetPosition({0, 0, 80});
  // Four more frames add up to exactly 0.5 s, which is not yet enough: the follower keeps z = 50
  // although the Sun is at 80. The fifth frame brings the next copy.
  Frames(4, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), {0, 0.01f, 50}));
  Frames(1, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), {0, 0.01f, 80}));
  // Ten frames have passed since the position was noted, so the pause holds even with a period of
  // zero.
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), rcpParked));
}

}  // namespace
}  // namespace sky
