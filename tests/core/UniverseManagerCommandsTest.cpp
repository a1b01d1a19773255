/*
 * Drives the controller's player commands through whole frames and checks what they leave in the
 * log, the menus, the audio and the scene. The fixture starts before the controller's first frame;
 * Play() takes it into the game with a body in focus. Held buttons are read by a timed poll during
 * the frame update, so a test holds a button, runs frames and then looks at the result, while
 * other commands are called directly. Input, audio and the quit request are static state that
 * outlives a test, so the fixture resets them on both sides.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/ShowBannerAds.h"
#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "orbits/CelestialObject.h"
#include "orbits/SatellitePlacer.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Hands out a body prepared by the test instead of deploying one.
class PreparedPlacer : public SatellitePlacer {
  SKY_COMPONENT(PreparedPlacer)
 public:
  // Returned by Place() as it stands; while it is empty Place() returns null, which Fire() has to
  // accept.
  Ref<CelestialObject> next;
  CelestialObject* Place() override { return next.Get(); }
};

// A controller with a log, the menus, a placer and a one-body galaxy in focus (host "Sun",
// shown as "Sol Prime").
class PlayerCommands : public test::SceneFixture {
 protected:
  void SetUp() override {
    Input::State().Reset();
    Audio::Reset();
    Audio::SetBackend(&audio);
    Application::ClearQuit();

    Object* root = scene->CreateObject("Universe");
    // The controller gets no reference to this source. It sits on the same object, and the
    // retiring test expects the clip to be set on it.
    source = root->AddComponent<AudioSource>();
    um = root->AddComponent<UniverseManager>();
    log = scene->CreateObject("Log")->AddComponent<ScrollingMessageController>();
    um->smcMessage = log;
    um->menuGalaxySelection = Menu<MenuGalaxySelection>("Selection");
    um->menuGameControl = Menu<MenuGameControl>("Control");
    um->menuPause = Menu<MenuPause>("Pause");
    um->menuSnapshot = Menu<MenuSnapshot>("Snapshot");
    // Records the frame of each shot. The event also comes when no satellite results, so this list
    // counts shots and SatellitesOf() counts deployments.
    um->FireInvoked.Add([this] { fireFrames.push_back(Time::FrameCount()); });

    Object* galaxy = scene->CreateTemplate("Galaxy");
    galaxyTemplate = galaxy->AddComponent<GalaxyManager>();
    galaxyTemplate->IDName = "Test";
    Object* sun = scene->CreateObject("Sun", galaxy);
    auto* co = sun->AddComponent<CelestialObject>();
    // Differs from the object's name on purpose: the retiring message must use this display name,
    // while zoom messages use the object's name.
    co->nameID = "Sol Prime";
    co->diameter = 100.f;

    Object* satellite = scene->CreateTemplate("Probe");
    auto* probe = satellite->AddComponent<CelestialObject>();
    auto* health = satellite->AddComponent<ItemHealth>();
    health->maxHealth = health->health = 10.f;
    placer = scene->CreateObject("Placer")->AddComponent<SatellitePlacer>();
    // The reference goes both ways: the placer needs the controller to find the body in focus, and
    // the controller calls the placer when it fires.
    placer->universeManager = um;
    placer->satelliteTemplates.emplace_back(probe);
    um->satellitePlacer = placer;
  }
  ~PlayerCommands() override {
    Input::State().Reset();
    // The backend is a member of this fixture, so the static pointer to it must be dropped before
    // the member is destroyed.
    Audio::SetBackend(nullptr);
    Audio::Reset();
    Application::ClearQuit();
  }

  template <class M>
  M* Menu(const char* name) {
    return scene->CreateObject(name)->AddComponent<M>();
  }
  // First frame (start screen), then the galaxy with its body in focus, the game-control menu up.
  void Play() {
    // The first frame puts the controller on the start screen, which clears the galaxy, so the
    // galaxy can be applied only afterwards.
    Frames(1);
    um->ShowMenuGalaxySelection(false);
    um->ApplyGalaxyManager(galaxyTemplate);
    um->ShowMenuGameControl(true);
    // A failed ASSERT returns from Play() only; the calling test runs on and would meet the null
    // focus itself.
    ASSERT_NE(um->GetCurrentCO(), nullptr);
  }
  static void Hold(const char* button, bool held) { Input::SetVirtualButtonHeld(button, held); }
  std::string LastMessage() const { return log->messageList.empty() ? "" : log->messageList.back(); }
  int SatellitesOf(const CelestialObject* co) const {
    // Looks at direct children whose name begins with the prefix; rfind() with position 0 can
    // match nowhere but at the start. Children already marked for destruction are left out, as
    // they may still hang there until the frame ends.
    int n = 0;
    for (const auto& child : co->GetObject()->Children())
      if (!child->IsDestroyPending() && child->name.rfind("Orbitee ", 0) == 0) ++n;
    return n;
  }

  NullAudioBackend audio;
  AudioSource* source = nullptr;
  UniverseManager* um = nullptr;
  ScrollingMessageController* log = nullptr;
  GalaxyManager* galaxyTemplate = nullptr;
  SatellitePlacer* placer = nullptr;
  std::vector<std::uint64_t> fireFrames;
};

// Frames of 0.01 s: a poll sets the timer to 0.05 s, so polls come at least five frames apart.
TEST_F(PlayerCommands, AHeldFire1IsPolledAtMostOncePer50MillisecondsOfRealTime) {
  for (float scale : {1.f, 0.1f}) {
    SCOPED_TRACE(scale);
    Play();
    // Both rounds share one fixture, so shots of the first round have to go before the second is
    // counted.
    fireFrames.clear();
    Time::SetTimeScale(scale);
    Hold("Fire1", true);
    Frames(100, 0.01f);
    Hold("Fire1", false);
    // 100 frames of 0.01 s make 1 s, so a poll every five frames gives about 20 shots; the lower
    // bound allows an average gap of about seven frames. If the timer ran on game time, scale 0.1
    // would leave 0.1 s and only two or three shots.
    ASSERT_GE(fireFrames.size(), 14u);
    ASSERT_LE(fireFrames.size(), 21u);
    for (std::size_t i = 1; i < fireFrames.size(); ++i)
      EXPECT_GE(fireFrames[i] - fireFrames[i - 1], 5u) << "polls " << i - 1 << " and " << i;
    EXPECT_EQ(SatellitesOf(um->GetCurrentCO()), static_cast<int>(fireFrames.size()));
    Time::SetTimeScale(1.f);
    // Back to the start screen, which destroys the galaxy with its satellites, so the next round
    // counts from zero.
    um->SetStartupMenuStatus();
    Frames(1);
  }
}

TEST_F(PlayerCommands, ThePollingTimerRunsOnRealTimeWhilePaused) {
  Play();
  Time::SetTimeScale(0.f);
  Frames(3, 0.02f);  // the 0.05 s timer runs out although game time stands still
  // The poll in Play()'s frame set the timer to 0.05 s. Had it stood still during the pause, the
  // single 0.02 s frame below could not run it out and no shot would come.
  Time::SetTimeScale(1.f);
  Hold("Fire1", true);
  Frames(1, 0.02f);  // the timer is due: this frame polls
  EXPECT_EQ(fireFrames.size(), 1u);
}

TEST_F(PlayerCommands, CancelOpensThePauseMenuOnlyFromTheGame) {
  struct Case {
    const char* what;
    bool selectionShown;
    bool pauseShown;
    // A held Fire1 keeps Cancel from being acted on, even at time scale 0, where Fire1 itself
    // deploys nothing.
    bool fire1Held;
    float timeScale;
    // False leaves the controller without a selection menu; it then cannot tell that the game is
    // on, and Cancel does nothing.
    bool selectionSet;
    bool pauseAfter;
  };
  const std::vector<Case> cases = {
      {"in the game", false, false, false, 1.f, true, true},
      {"on the start screen", true, false, false, 1.f, true, false},
      {"while Fire1 is held", false, false, true, 1.f, true, false},
      {"while Fire1 is held, paused", false, false, true, 0.f, true, false},
      {"without the selection menu", false, false, false, 1.f, false, false},
      {"pause already open", false, true, false, 1.f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(1);
    Time::SetTimeScale(c.timeScale);
    um->menuGalaxySelection = c.selectionSet ? scene->CreateObject("Selection")->AddComponent<MenuGalaxySelection>()
                                             : nullptr;
    um->ShowMenuGalaxySelection(c.selectionShown);
    um->ShowMenuPause(c.pauseShown);
    // Read after the pause menu was set, so it is 0 in the case that starts with the menu open.
    const float scaleBefore = Time::TimeScale();
    Hold("Fire1", c.fire1Held);
    Hold("Cancel", true);
    Frames(6, 0.01f);  // at least one poll
    Hold("Cancel", false);
    Hold("Fire1", false);
    EXPECT_EQ(um->menuPause->IsShown(), c.pauseAfter);
    if (c.pauseAfter) {
      EXPECT_EQ(Time::TimeScale(), 0.f);
    }
    um->ShowMenuPause(false);
    // With the menu open from the start, closing gives back the 1 saved at opening, not the 0 in
    // scaleBefore. In the case paused by hand the menu was never open, so closing it must leave
    // the scale at 0.
    EXPECT_EQ(Time::TimeScale(), c.pauseShown ? 1.f : scaleBefore) << "the pause menu restores what it saved";
    Time::SetTimeScale(1.f);
  }
}

TEST_F(PlayerCommands, NothingIsDeployedAtTimeScaleZero) {
  Play();
  Time::SetTimeScale(0.f);
  Hold("Fire1", true);
  // 0.3 s of real time is enough for several polls, so the empty list is not due to a timer still
  // running.
  Frames(30, 0.01f);
  EXPECT_TRUE(fireFrames.empty());
  EXPECT_EQ(SatellitesOf(um->GetCurrentCO()), 0);
}

TEST_F(PlayerCommands, FireLogsTheNewOrbitsEccentricityAndRate) {
  struct Case {
    float major;
    float minor;
    float rate;
    const char* expected;
  };
  // The eccentricity is sqrt(1 - (minor / major)^2): for 10 and 8 it is sqrt(1 - 0.64) = 0.6, for
  // 400 and 387.29833 it is sqrt(1 - 0.9375) = 0.25. It is printed with four decimals, the rate
  // with one and with its sign. Text and spacing are compared exactly.
  const std::vector<Case> cases = {
      {10.f, 10.f, -12.5f, "Deployed satellite on e=0.0000orbit @-12.5RPM"},
      {10.f, 8.f, 30.f, "Deployed satellite on e=0.6000orbit @30.0RPM"},
      {400.f, 387.29833f, -12.5f, "Deployed satellite on e=0.2500orbit @-12.5RPM"},
      // A degenerate orbit reads as a circle rather than as NaN.
      {0.f, 0.f, 5.f, "Deployed satellite on e=0.0000orbit @5.0RPM"},
  };
  Frames(1);
  Object* po = scene->CreateObject("Prepared");
  auto* prepared = po->AddComponent<PreparedPlacer>();
  // The real placer picks orbits at random; this one lets each case set the diameters and the rate
  // that the message is made from.
  um->satellitePlacer = prepared;
  for (const Case& c : cases) {
    auto* co = scene->CreateObject("Deployed")->AddComponent<CelestialObject>();
    co->orbitalMajorDiameter = c.major;
    co->orbitalMinorDiameter = c.minor;
    co->orbitalPeriod = c.rate;
    prepared->next = co;
    um->Fire();
    EXPECT_EQ(LastMessage(), c.expected);
  }
  EXPECT_EQ(fireFrames.size(), cases.size());
}

TEST_F(PlayerCommands, FireWithoutASatelliteLeavesTheLogAlone) {
  Frames(1);
  log->ClearAllMessages();
  um->Fire();  // no body in focus: the placer returns nothing
  um->satellitePlacer.Reset();
  um->Fire();  // no placer at all
  // Both calls raised the event, with and without a placer.
  EXPECT_EQ(fireFrames.size(), 2u);
  EXPECT_TRUE(log->messageList.empty());
}

TEST_F(PlayerCommands, AHeldFire1DeploysACircleReportedAsZeroEccentricity) {
  // With no offset of the focus the orbit is a circle, and a range with equal ends leaves a single
  // possible rate, so the whole message is predictable.
  placer->focusOffsetFactorUpperLimit = 0.f;
  placer->orbitalPeriodRange = MinMax(-12.5f, -12.5f);
  Play();
  Hold("Fire1", true);
  Frames(5);  // the first frame's poll set the timer: one more poll within 5/60 s
  EXPECT_EQ(LastMessage(), "Deployed satellite on e=0.0000orbit @-12.5RPM");
  EXPECT_EQ(SatellitesOf(um->GetCurrentCO()), 1);
}

// Retiring is forced on immortal satellites whatever the argument says; the sound plays either way.
TEST_F(PlayerCommands, RetiringKillsEverySatelliteOfTheFocusAndPlaysTheSound) {
  Ref<AudioClip> whoosh = AudioClips::Get(AudioClips::RetireWhoosh);
  ASSERT_TRUE(whoosh);
  um->selfDestructionAudio = whoosh;
  for (int satellites : {3, 0}) {
    SCOPED_TRACE(satellites);
    Play();
    CelestialObject* host = um->GetCurrentCO();
    // Satellites are placed directly rather than by holding Fire1, which gives an exact number of
    // them.
    for (int i = 0; i < satellites; ++i) ASSERT_NE(placer->Place(), nullptr);
    Frames(1);  // the satellites find their health at their first frame
    log->ClearAllMessages();
    audio.plays.clear();
    um->SelfDestructChildren(false);
    EXPECT_EQ(LastMessage(), satellites > 0 ? "Retired all satellites from 'Sol Prime'" : "");
    // Retiring nothing is not logged, though the sound is still played.
    EXPECT_EQ(log->messageList.size(), satellites > 0 ? 1u : 0u);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].clip, whoosh->name);
    EXPECT_EQ(source->clip.Get(), whoosh.Get());
    // The counts are taken two frames later, which gives the deaths time to run and the objects
    // time to be destroyed.
    Frames(2);
    EXPECT_EQ(SatellitesOf(host), 0);
    um->SetStartupMenuStatus();
    Frames(1);
  }
}

TEST_F(PlayerCommands, RetiringWithoutAFocusDoesNothing) {
  um->selfDestructionAudio = AudioClips::Get(AudioClips::RetireWhoosh);
  Frames(1);
  um->SelfDestructChildren(true);
  // Unlike a focus that merely has no satellites, a missing focus does not even play the sound.
  EXPECT_TRUE(audio.plays.empty());
  EXPECT_TRUE(log->messageList.empty());
}

TEST_F(PlayerCommands, TogglingTheControlMenuTwiceRestoresEverything) {
  Play();
  struct State {
    bool control;
    bool snapshot;
  };
  // At each toggle the snapshot overlay takes the state opposite to the controls. The third step
  // repeats the first, so the way back must have left nothing changed.
  const std::vector<State> states = {{false, true}, {true, false}, {false, true}};
  ASSERT_TRUE(um->menuGameControl->IsShown());
  ASSERT_FALSE(um->menuSnapshot->IsShown());
  for (const State& s : states) {
    um->ToggleMenuGameControl();
    EXPECT_EQ(um->menuGameControl->IsShown(), s.control);
    EXPECT_EQ(um->menuSnapshot->IsShown(), s.snapshot);
  }
  // The last toggle left the overlay up, so a toggle that still flipped it would be noticed.
  um->menuGameControl.Reset();
  um->ToggleMenuGameControl();  // no control menu: the overlay is left alone
  EXPECT_TRUE(um->menuSnapshot->IsShown());
}

TEST_F(PlayerCommands, TheGamePlayingBannerIsDownExactlyWhileTheControlsAreHidden) {
  Object* ads = scene->CreateObject("Ads");
  auto* banner = ads->AddComponent<SelfAdBanner>();
  Object* holder = scene->CreateObject("Banner Holder", ads);
  holder->AddComponent<RectTransform>();
  banner->imageHolder = holder->AddComponent<Image>();
  ads->AddComponent<AdSystem>();
  auto* trigger = scene->CreateObject("Game Playing")->AddComponent<ShowBannerAds>();
  trigger->adUnitName = "Game Playing";
  trigger->checkOnStart = true;
  um->bannerGamePlaying = trigger;
  Play();
  // Without a banner showing here, the first step with hidden controls would pass for the wrong
  // reason.
  ASSERT_TRUE(banner->IsShowing());
  struct State {
    bool control;
    bool bannerUp;
    bool paused;
  };
  const State states[] = {{false, false, true}, {true, true, false}, {false, false, true}, {true, true, false}};
  for (const State& s : states) {
    SCOPED_TRACE(s.control ? "controls shown" : "controls hidden");
    um->ToggleMenuGameControl();
    Frames(200);  // the placement's own checks change nothing while paused
    EXPECT_EQ(um->menuGameControl->IsShown(), s.control);
    EXPECT_EQ(banner->IsShowing(), s.bannerUp);
    // The banner is taken down by pausing its placement, so the two states must change together.
    EXPECT_EQ(trigger->IsPaused(), s.paused);
  }
}

TEST_F(PlayerCommands, TheClockShowsRealTimeAndStandsStillWhilePaused) {
  Text* clock = scene->CreateObject("Clock")->AddComponent<Text>();
  um->txtTime = clock;
  Frames(30, 0.1f);
  EXPECT_EQ(clock->text, "3.0");
  Time::SetTimeScale(0.f);
  Frames(20, 0.1f);
  EXPECT_EQ(clock->text, "3.0");
  Time::SetTimeScale(1.f);
  Frames(1, 0.1f);
  // The text is not rewritten while paused, but the real time behind it runs on: 3.0 s before the
  // pause, 20 * 0.1 = 2.0 s during it and 0.1 s for this frame make 5.1.
  EXPECT_EQ(clock->text, "5.1");
}

TEST_F(PlayerCommands, AudioMuteToggleAndQuit) {
  EXPECT_TRUE(um->IsAudioOn());
  um->MuteAudio(true);
  EXPECT_FALSE(um->IsAudioOn());
  // Muting pauses the audio system as a whole, not just the controller's own source.
  EXPECT_TRUE(Audio::Paused());
  um->ToggleAudio();
  EXPECT_TRUE(um->IsAudioOn());
  um->ToggleAudio();
  EXPECT_FALSE(um->IsAudioOn());
  um->MuteAudio(false);
  EXPECT_TRUE(um->IsAudioOn());

  EXPECT_FALSE(Application::QuitRequested());
  // Quitting just raises a request that can be read back here, and the fixture clears it again for
  // later tests.
  um->Quit();
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(PlayerCommands, MenuCommandsAndMessagesPassThrough) {
  Frames(1);
  um->ShowMenuPause(true);
  EXPECT_TRUE(um->menuPause->IsShown());
  um->ShowMenuPause(false);
  EXPECT_FALSE(um->menuPause->IsShown());
  um->ShowMenuGalaxySelection(false);
  EXPECT_FALSE(um->menuGalaxySelection->IsShown());
  um->ShowTimedMessage("hello there");
  // The timed message ends up in the same scrolling log as the controller's own messages.
  EXPECT_EQ(LastMessage(), "hello there");
}

// The meter shows the velocity on the controller's own axes: the forward part of v, and the
// right and up parts of what is left across the forward axis.
TEST(PlayerCommandMeter, VelocityIsSplitOnTheControllersAxes) {
  struct Case {
    Vec3 euler;
    Vec3 v;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {3, 4, 5}, {3, 4, 5}},
      // Facing +X: forward (1,0,0), right (0,0,-1), up (0,1,0); only world z of the right part
      // and world x of the forward part are non-zero, and neither is read.
      {{0, 90, 0}, {3, 4, 5}, {0, 4, 0}},
      // Pitched 90 degrees: forward along world y, up along world z; neither part is read.
      {{-90, 0, 0}, {3, 4, 5}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Euler(c.euler);
    // Each component is one world coordinate of a projection: x of the right part, y of the up
    // part, z of the forward part. Facing +X with v = (3, 4, 5), the forward part is (3, 0, 0),
    // whose z is 0. The rest is (0, 4, 5): its right part (0, 0, 5) has x 0, its up part (0, 4, 0)
    // has y 4, so the result is (0, 4, 0).
    const Vec3 got = UniverseManager::MeterVelocity(c.v, q * VecForward, q * VecRight, q * VecUp);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.euler.x << "," << c.euler.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.euler.x << "," << c.euler.y;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.euler.x << "," << c.euler.y;
  }
}

}  // namespace
}  // namespace sky
