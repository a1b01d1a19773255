/*
 * Checks how SatellitePlacer selects a satellite template, copies it into orbit around the body in
 * focus, and adds sound, tail and removal behaviour. The fixture builds a controller and a galaxy
 * template; a test usually calls FocusGalaxy, then MakePlacer, runs a frame so the placer can
 * start, and calls Place. Place takes its host from the controller's focus and returns null if
 * there is no template or no focus. The results are read from the new body's orbit fields, from
 * the pivot above it and from the recording audio backend.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "damage/SelftDestructionController.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "orbits/SatellitePlacer.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Opens PlaceOnOrbit so a deployment can copy another body's orbit.
class OrbitCopyingPlacer : public SatellitePlacer {
  SKY_COMPONENT(OrbitCopyingPlacer)
 public:
  // The host is passed in directly here, and the orbit comes from the given body instead of being
  // drawn.
  CelestialObject* PlaceLike(CelestialObject* host, const CelestialObject* orbit) { return PlaceOnOrbit(host, orbit); }
};

// A controller with a one-body galaxy in focus (host "Sun", diameter 100) and a placer.
class Satellites : public test::SceneFixture {
 protected:
  void SetUp() override {
    Audio::Reset();
    Audio::SetBackend(&audio);
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    Object* galaxy = scene->CreateTemplate("Galaxy");
    galaxyTemplate = galaxy->AddComponent<GalaxyManager>();
    galaxyTemplate->IDName = "Test";
    Object* sun = scene->CreateObject("Sun", galaxy);
    auto* co = sun->AddComponent<CelestialObject>();
    co->diameter = 100.f;
    // This sphere is the sun's only child at first, which the test without templates relies on
    // when it counts children.
    co->body = scene->CreateObject("Sphere", sun);
  }
  ~Satellites() override {
    // The backend is a member of this fixture, so it is detached before it is destroyed; otherwise
    // the audio system would keep a pointer to a dead object.
    Audio::SetBackend(nullptr);
    Audio::Reset();
  }

  // The controller's start-up clears everything, so the galaxy comes after the first frame.
  CelestialObject* FocusGalaxy() {
    Frames(1);
    um->ApplyGalaxyManager(galaxyTemplate);
    // Null when no body is in focus, which is why tests that need a host assert on the result.
    return um->GetCurrentCO();
  }

  // The health component is optional because the tail's depletion listener depends on it. The
  // sphere serves as the visible body, as it does for the sun.
  CelestialObject* MakeSatelliteTemplate(const std::string& name, Texture* icon = nullptr, bool withHealth = true) {
    Object* tpl = scene->CreateTemplate(name);
    auto* co = tpl->AddComponent<CelestialObject>();
    co->diameter = 2.f;
    co->icon = icon;
    co->body = scene->CreateObject("Sphere", tpl);
    if (withHealth) {
      auto* health = tpl->AddComponent<ItemHealth>();
      health->maxHealth = 10.f;
      health->health = 10.f;
    }
    return co;
  }

  template <class T = SatellitePlacer>
  T* MakePlacer(std::vector<CelestialObject*> templates) {
    Object* o = scene->CreateObject("Placer");
    // The audio source goes on the placer's own object, where the placer picks it up by itself.
    // The fixture remembers only the source of the latest placer.
    source = o->AddComponent<AudioSource>();
    auto* placer = o->AddComponent<T>();
    placer->universeManager = um;
    for (CelestialObject* t : templates) placer->satelliteTemplates.emplace_back(t);
    return placer;
  }

  // A satellite does not carry its own motion: the controller sits on the pivot above it. Gives
  // null if the body has no parent or the parent has no controller.
  static EllipticSpinController* OrbitOf(const CelestialObject* co) {
    Object* pivot = co->GetObject()->Parent();
    return pivot ? pivot->GetComponent<EllipticSpinController>() : nullptr;
  }

  NullAudioBackend audio;
  UniverseManager* um = nullptr;
  GalaxyManager* galaxyTemplate = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(Satellites, WithoutTemplatesNothingIsSelectedOrPlaced) {
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  SatellitePlacer* placer = MakePlacer({});
  Frames(1);
  // Minus one means that nothing is selected, and stepping on with an empty list leaves it there.
  EXPECT_EQ(placer->satelliteIndex, -1);
  placer->ProceedToNextSatellite();
  EXPECT_EQ(placer->satelliteIndex, -1);
  const std::size_t roots = scene->Roots().size();
  EXPECT_EQ(placer->Place(), nullptr);
  EXPECT_EQ(host->GetObject()->ChildCount(), 1u);  // only its sphere
  // A stray copy would show up either under the host or among the scene's roots, so both are
  // counted.
  EXPECT_EQ(scene->Roots().size(), roots);
}

TEST_F(Satellites, WithoutABodyInFocusNothingIsCopied) {
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe")});
  Frames(1);  // no galaxy: the controller has no focus
  // The selection does not need a focus; only the placing does.
  ASSERT_EQ(placer->satelliteIndex, 0);
  const std::size_t roots = scene->Roots().size();
  EXPECT_EQ(placer->Place(), nullptr);
  Frames(1);
  EXPECT_EQ(scene->Roots().size(), roots);
  // A refused deployment must stay silent as well.
  EXPECT_TRUE(audio.plays.empty());
}

TEST_F(Satellites, CyclingWrapsShowsEachIconAndDeploysTheSelectedTemplate) {
  Texture iconA("A", 1, 1), iconB("B", 1, 1), iconC("C", 1, 1);
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe A", &iconA),
                                        MakeSatelliteTemplate("Probe B", &iconB),
                                        MakeSatelliteTemplate("Probe C", &iconC)});
  auto* holder = scene->CreateObject("Icon")->AddComponent<Image>();
  placer->satelliteIconHolder = holder;
  Frames(1);
  ASSERT_EQ(placer->satelliteIndex, 0);
  EXPECT_EQ(holder->sprite.Get(), &iconA);

  struct Step {
    int index;
    Texture* icon;
    const char* deployed;
  };
  // Three steps go once round, 0 to 1 to 2 and back to 0, and a fourth shows that stepping goes on
  // normally after the wrap.
  const std::vector<Step> steps = {
      {1, &iconB, "Probe B"}, {2, &iconC, "Probe C"}, {0, &iconA, "Probe A"}, {1, &iconB, "Probe B"}};
  for (const Step& s : steps) {
    placer->ProceedToNextSatellite();
    EXPECT_EQ(placer->satelliteIndex, s.index);
    EXPECT_EQ(holder->sprite.Get(), s.icon) << "at index " << s.index;
    CelestialObject* sat = placer->Place();
    ASSERT_NE(sat, nullptr);
    // The copy carries the template's name unchanged, which identifies the template that was
    // deployed.
    EXPECT_EQ(sat->GetObject()->name, s.deployed);
  }
}

TEST_F(Satellites, ATemplateWithoutIconLeavesTheHolderPicture) {
  Texture iconA("A", 1, 1);
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe A", &iconA), MakeSatelliteTemplate("Plain")});
  auto* holder = scene->CreateObject("Icon")->AddComponent<Image>();
  placer->satelliteIconHolder = holder;
  Frames(1);
  placer->ProceedToNextSatellite();
  EXPECT_EQ(placer->satelliteIndex, 1);
  // The index has moved on, but the picture of the previous template remains.
  EXPECT_EQ(holder->sprite.Get(), &iconA);
  placer->ProceedToSatellite(7);  // out of range: nothing
  EXPECT_EQ(holder->sprite.Get(), &iconA);
}

// With a host of diameter 100 and the default ranges every orbit stays outside the host.
TEST_F(Satellites, DrawnOrbitsStayWithinTheirRangesAndOutsideTheHost) {
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe")});
  Frames(1);

  // Extremes over all draws. With an even spread over 300 to 700, the chance that none of 200
  // draws falls below 340 is 0.9 to the power of 200, less than one in a billion.
  float smallestMajor = 1e9f, largestMajor = 0.f, largestE = 0.f;
  bool sawNegativeRate = false, sawPositiveRate = false;
  for (int n = 0; n < 200; ++n) {
    CelestialObject* sat = placer->Place();
    ASSERT_NE(sat, nullptr);
    const float D = sat->orbitalMajorDiameter;
    const float m = sat->orbitalMinorDiameter;
    ASSERT_GE(D, 300.f);
    ASSERT_LE(D, 700.f);
    ASSERT_GT(m, 0.f);
    ASSERT_LE(m, D);
    // The eccentricity of an ellipse follows from its two diameters: with m equal to D it is 0, a
    // circle.
    const float e = std::sqrt(1.f - (m / D) * (m / D));
    // The limit grows with the orbit: 0.9 * 200 / 300 = 0.6 at D = 300, and about 0.77 at D = 700.
    // The small addition allows for float rounding.
    ASSERT_LE(e, 0.9f * (D - 100.f) / D + 1e-3f);
    // Closest distance to the host's centre against the host's radius of 50. At D = 300 and e =
    // 0.6 it is 150 * 0.4 = 60, the tightest case within the limits above.
    ASSERT_GT(D * 0.5f * (1.f - e), 50.f) << "the periapsis dips into the host";
    ASSERT_GE(sat->orbitalPeriod, -60.f);
    ASSERT_LE(sat->orbitalPeriod, 60.f);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(sat->orbitalInclination[k], -90.f);
      ASSERT_LE(sat->orbitalInclination[k], 90.f);
    }
    smallestMajor = std::min(smallestMajor, D);
    largestMajor = std::max(largestMajor, D);
    largestE = std::max(largestE, e);
    (sat->orbitalPeriod < 0.f ? sawNegativeRate : sawPositiveRate) = true;

    // On an orbit pivot of the host, moved by a controller with the drawn orbit.
    Object* pivot = sat->GetObject()->Parent();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->name, "Orbitee Probe");
    EXPECT_EQ(pivot->Parent(), host->GetObject());
    // Each satellite gets a pivot of its own, even though all of them share one name.
    EXPECT_EQ(pivot->ChildCount(), 1u);
    EllipticSpinController* orbit = OrbitOf(sat);
    ASSERT_NE(orbit, nullptr);
    EXPECT_FLOAT_EQ(orbit->GetMajorDiameter(), D);
    EXPECT_NEAR(orbit->GetMinorDiameter(), m, 1e-3f);
    // Despite its name, orbitalPeriod holds turns per minute: the controller takes it over as its
    // RPM, sign included.
    EXPECT_EQ(orbit->GetRPM(), sat->orbitalPeriod);
    // The template has no such component, so the deployment must have added it.
    EXPECT_NE(sat->GetObject()->GetComponent<SelftDestructionController>(), nullptr);
  }
  // The draws cover their ranges rather than sitting at one end.
  EXPECT_LT(smallestMajor, 340.f);
  EXPECT_GT(largestMajor, 660.f);
  EXPECT_GT(largestE, 0.5f);
  EXPECT_TRUE(sawNegativeRate && sawPositiveRate);
  // The host's counter goes up by one with each deployment.
  EXPECT_EQ(host->orbiteeIndex, 200);
}

TEST_F(Satellites, TheSignOfTheRateGivesTheDirectionOfTravel) {
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe")});
  placer->focusOffsetFactorUpperLimit = 0.f;  // a circle: the same step all round
  Frames(1);
  for (float rate : {-20.f, 20.f}) {
    // Equal limits leave the draw only one possible value.
    placer->orbitalPeriodRange = MinMax(rate, rate);
    CelestialObject* sat = placer->Place();
    ASSERT_NE(sat, nullptr);
    Frames(10);
    const float angle = OrbitOf(sat)->currentCircularAngle;
    EXPECT_EQ(angle < 0.f, rate < 0.f) << "rate " << rate << " angle " << angle;
    // 2 degrees per frame for the frames since the orbit began.
    EXPECT_GE(std::abs(angle), 2.f * 8.f);
    EXPECT_LE(std::abs(angle), 2.f * 10.f + 1e-3f);
  }
}

TEST_F(Satellites, ACopiedOrbitReplacesTheDrawnOne) {
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  auto* placer = MakePlacer<OrbitCopyingPlacer>({MakeSatelliteTemplate("Probe")});
  Frames(1);
  auto* model = scene->CreateObject("Model")->AddComponent<CelestialObject>();
  // A major diameter of 1234 lies outside the default range of 300 to 700, so a drawn orbit could
  // not match it by accident.
  model->orbitalMajorDiameter = 1234.f;
  model->orbitalMinorDiameter = 1000.f;
  model->orbitalPeriod = -7.f;
  model->orbitalInclination = Vec3(1, 2, 3);
  CelestialObject* sat = placer->PlaceLike(host, model);
  ASSERT_NE(sat, nullptr);
  EXPECT_EQ(sat->orbitalMajorDiameter, 1234.f);
  EXPECT_EQ(sat->orbitalMinorDiameter, 1000.f);
  EXPECT_EQ(sat->orbitalPeriod, -7.f);
  EXPECT_EQ(sat->orbitalInclination, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(OrbitOf(sat)->GetMinorDiameter(), 1000.f);
}

TEST_F(Satellites, EachDeploymentRestartsTheCatchingOrbitSound) {
  FocusGalaxy();
  SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe")});
  Ref<AudioClip> chirp = AudioClips::Get(AudioClips::DeployChirp);
  ASSERT_TRUE(chirp);
  placer->catchingOrbitAudio = chirp;
  Frames(1);
  ASSERT_EQ(placer->audsrc.Get(), source);
  // Drops whatever was played during start-up, so that only the two deployments are counted.
  audio.plays.clear();
  ASSERT_NE(placer->Place(), nullptr);
  ASSERT_NE(placer->Place(), nullptr);
  ASSERT_EQ(audio.plays.size(), 2u);
  EXPECT_EQ(audio.plays[1].clip, chirp->name);
  // The sound plays through the source's own clip and not as a one-shot. No frame passes between
  // the two deployments, so the second starts the clip again instead of adding a layer to the
  // first.
  EXPECT_FALSE(audio.plays[1].oneShot);
  EXPECT_EQ(source->clip.Get(), chirp.Get());
  EXPECT_TRUE(source->IsPlaying());
}

// Only a satellite with a tail is removed by its own depletion listener; one without keeps its
// object (its health's own death handling is not in play here).
TEST_F(Satellites, TheTailBringsTheDepletionListener) {
  struct Case {
    bool tail;
    bool health;
    bool removed;
  };
  // Removal needs both parts: without a tail no listener is attached, and without health there is
  // no depletion event to listen to.
  const std::vector<Case> cases = {{true, true, true}, {false, true, false}, {true, false, false}};
  CelestialObject* host = FocusGalaxy();
  ASSERT_NE(host, nullptr);
  auto* tail = scene->CreateTemplate("Tail")->AddComponent<ParticleSystem>();
  for (const Case& c : cases) {
    SatellitePlacer* placer = MakePlacer({MakeSatelliteTemplate("Probe", nullptr, c.health)});
    if (c.tail) placer->tailEffectTemplate = tail;
    Frames(1);
    CelestialObject* sat = placer->Place();
    ASSERT_NE(sat, nullptr);
    // Held by Ref because the object may be gone after the next frame, and the checks below ask
    // just that.
    Ref<Object> satellite = sat->GetObject();
    Object* copiedTail = satellite->Find("Tail");
    EXPECT_EQ(copiedTail != nullptr, c.tail);
    if (copiedTail) {
      // The tail sits exactly at the satellite's origin.
      EXPECT_EQ(copiedTail->LocalPosition(), Vec3(0.f));
    }
    // The event is raised directly and the health value stays as it is, so the listener alone is
    // tested.
    if (auto* health = satellite->GetComponent<ItemHealth>()) health->HealthDepleted.Invoke();
    Frames(1);
    EXPECT_EQ(!satellite, c.removed) << "tail " << c.tail << " health " << c.health;
    // Satellites that survived are removed by hand, and the placer too, so that the next case
    // begins without leftovers.
    if (satellite) Scene::Destroy(satellite.Get());
    Scene::Destroy(placer->GetObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace sky
