/*
 * Exercises an ItemHealth through hits, healing, death and copying. ApplyDamage classes a hit,
 * raises the matching hook, lowers the health of a mortal object and starts its death when nothing
 * is left, while ResumeHealth and SetHealth bring health back. HookCounts records the hooks, and
 * PlayedClips and Copies show what was heard and spawned. Hooks have to be attached before the
 * call under test, and frames run after it, because removal and the expiry of effects take time.
 * Cases in a loop share one scene, so leftovers are destroyed or left to expire between them.
 */
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "support/HealthTestFixture.h"

namespace sky {
namespace {

// Passed to Frames where a test measures time, so that n frames last n/60 s.
constexpr float kDt = 1.f / 60.f;

// Counts every hook of one ItemHealth.
struct HookCounts {
  int valueChanged = 0, resumed = 0, full = 0, unnoticed = 0, scratch = 0, normal = 0, depleted = 0, completed = 0;
  // The listeners keep this object's address, so it must not be copied or moved, and it must live
  // as long as the health can still raise a hook.
  explicit HookCounts(ItemHealth& h) {
    h.HealthValueChanged.Add([this] { ++valueChanged; });
    h.HealthResumed.Add([this] { ++resumed; });
    h.HealthFull.Add([this] { ++full; });
    h.UnnoticedDamageTaken.Add([this] { ++unnoticed; });
    h.ScratchTaken.Add([this] { ++scratch; });
    h.NormalDamageTaken.Add([this] { ++normal; });
    h.HealthDepleted.Add([this] { ++depleted; });
    h.DeathEffectCompleted.Add([this] { ++completed; });
  }
};

class Health : public test::HealthFixture {
 protected:
  Health() {
    scratchSound = Clip("scratch", 0.2f);
    normalSound = Clip("normal", 0.3f);
    deathSound = Clip("death", 2.f);
    resumeSound = Clip("resume", 0.1f);
    fullSound = Clip("full", 0.1f);
    scratchFx = Effect("Scratch FX", 0.5f);
    normalFx = Effect("Normal FX", 0.5f);
    deathFx = Effect("Death FX", 1.f);
    wreck = Effect("Wreck Item", 0.1f);
  }

  // Sets no death effect and no wreck; a test that needs them adds them itself.
  void WithSounds(ItemHealth& h) {
    h.scratchSound = scratchSound;
    h.normalDamageSound = normalSound;
    h.deathSound = deathSound;
    h.resumeHealthSound = resumeSound;
    h.fullHealthSound = fullSound;
    h.scratchEffect = scratchFx;
    h.normalDamageEffect = normalFx;
  }

  Ref<AudioClip> scratchSound, normalSound, deathSound, resumeSound, fullSound;
  Ref<ParticleSystem> scratchFx, normalFx, deathFx, wreck;
};

TEST_F(Health, HitsAreClassedBySignedSizeAndShowTheSmallerClassAtAThreshold) {
  enum Class { Unnoticed, Scratch, Normal };
  struct Case {
    float damage;
    Class event;
    std::vector<std::string> sounds;  // hit effects: a scratch or normal sound and effect
  };
  // Hooks and effects compare differently at a threshold: a hit of 5 already raises the normal
  // hook, but the normal effects need more than 5. Likewise 1 raises the scratch hook and shows
  // nothing. The sign matters for the class but not for the loss, so -10 goes unnoticed and still
  // takes a mortal object from 100 to 90.
  const std::vector<Case> cases = {
      {10.f, Normal, {"normal"}},  {5.f, Normal, {"scratch"}},  // exactly at the normal threshold: scratch effects
      {3.f, Scratch, {"scratch"}}, {1.f, Scratch, {}},          // exactly at the scratch threshold: no effects
      {0.5f, Unnoticed, {}},       {0.f, Unnoticed, {}},
      {-10.f, Unnoticed, {}},  // lowers health by 10 all the same
  };
  for (bool immortal : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (immortal ? "immortal " : "mortal ") << c.damage);
      output.plays.clear();
      ItemHealth* h = Item("Target", {10.f, 0.f, 0.f}, [&](ItemHealth& s) {
        WithSounds(s);
        s.immortal = immortal;
        s.health = 100.f;
      });
      HookCounts n(*h);
      h->ApplyDamage(c.damage, "", false, false);

      EXPECT_EQ(n.normal, c.event == Normal ? 1 : 0);
      EXPECT_EQ(n.scratch, c.event == Scratch ? 1 : 0);
      EXPECT_EQ(n.unnoticed, c.event == Unnoticed ? 1 : 0);
      // The value hook fires once per hit here, even for a hit of 0 or on an immortal object whose
      // health does not move.
      EXPECT_EQ(n.valueChanged, 1);
      EXPECT_EQ(n.depleted, 0);
      EXPECT_EQ(PlayedClips(), c.sounds);
      const std::string fx = c.sounds.empty() ? "" : c.sounds[0] == "normal" ? "Normal FX" : "Scratch FX";
      EXPECT_EQ(Copies("Normal FX").size(), fx == "Normal FX" ? 1u : 0u);
      EXPECT_EQ(Copies("Scratch FX").size(), fx == "Scratch FX" ? 1u : 0u);
      if (immortal) {
        EXPECT_FLOAT_EQ(h->GetHealth(), 100.f);
        // Only a mortal hit records where it landed.
        for (Object* copy : Copies(fx)) EXPECT_EQ(copy->Position(), Vec3(0.f));
      } else {
        EXPECT_FLOAT_EQ(h->GetHealth(), 100.f - std::fabs(c.damage));
        EXPECT_EQ(h->damagePosition, Vec3(10.f, 0.f, 0.f));
        for (Object* copy : Copies(fx)) EXPECT_EQ(copy->Position(), Vec3(10.f, 0.f, 0.f));
      }
      EXPECT_TRUE(h->IsAlive());
      Frames(60);  // effect copies live for their own duration (0.5 s)
      EXPECT_TRUE(Copies("Normal FX").empty());
      EXPECT_TRUE(Copies("Scratch FX").empty());
      Scene::Destroy(h->GetObject());
      Frames(1);
    }
  }
}

TEST_F(Health, OneNamedSourceCountsOnceWithinItsRealTimeWindow) {
  struct Case {
    const char* name;
    std::string first, second;
    int framesBetween;  // of 1/60 s real time
    float timeScale;
    int hitsCounted;
  };
  // Three frames are 0.05 s and still inside the window; seven are about 0.117 s and past it. At
  // time scale 0 the scaled clock stands still, yet seven frames must still end the window. Each
  // counted hit takes 10, so one leaves 90 and two leave 80.
  const std::vector<Case> cases = {
      {"same name, 0.05 s apart", "Body", "Body", 3, 1.f, 1},
      {"same name, after the window", "Body", "Body", 7, 1.f, 2},
      {"window runs on real time while paused", "Body", "Body", 7, 0.f, 2},
      {"same name, same frame", "Body", "Body", 0, 1.f, 1},
      {"different names", "Body", "Missile", 0, 1.f, 2},
      {"unnamed hits always count", "", "", 0, 1.f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    ItemHealth* h = Item("Target", Vec3(0.f), [](ItemHealth& s) {
      s.immortal = false;
      s.health = 100.f;
    });
    HookCounts n(*h);
    h->ApplyDamage(10.f, c.first, false, false);
    Frames(c.framesBetween, kDt);
    h->ApplyDamage(10.f, c.second, false, false);
    EXPECT_EQ(n.normal, c.hitsCounted);
    EXPECT_FLOAT_EQ(h->GetHealth(), 100.f - 10.f * static_cast<float>(c.hitsCounted));
    // The time scale is global, so it is set back before anything else runs.
    Time::SetTimeScale(1.f);
    Scene::Destroy(h->GetObject());
    Frames(1);
  }
}

TEST_F(Health, DeathWaitsForTheLongestOfSoundEffectAndWreck) {
  struct Case {
    const char* name;
    float cameraDistance;
    float soundLength;     // 0: no death sound
    float effectDuration;  // < 0: no death effect
    float wreckDuration;   // the setting; its absolute value counts
    bool withWreck;
    float completionDelay;
  };
  // The delay is the longest of the parts that apply. In the second row that is 4, from a sound of
  // 4, an effect of 1 and a wreck time of 0.5 once its sign is dropped. In the third the sound is
  // out of range, which leaves the effect's 1 against 0.5. In the last the wreck time of 5 does
  // not count, because there is no wreck item.
  const std::vector<Case> cases = {
      {"wreck longest", 100.f, 2.f, 1.f, 3.f, true, 3.f},
      {"sound longest, negative wreck time", 100.f, 4.f, 1.f, -0.5f, true, 4.f},
      {"far away: the sound neither plays nor counts", 5000.f, 4.f, 1.f, 0.5f, true, 1.f},
      {"effect longest", 4999.f, 2.f, 2.5f, 1.f, true, 2.5f},
      {"nothing set: next frame", 100.f, 0.f, -1.f, 5.f, false, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    output.plays.clear();
    Ref<AudioClip> sound = c.soundLength > 0.f ? Clip("death", c.soundLength) : Ref<AudioClip>();
    Ref<ParticleSystem> effect = c.effectDuration >= 0.f ? Effect("Death FX", c.effectDuration) : Ref<ParticleSystem>();
    ItemHealth* h = Item("Satellite", {c.cameraDistance, 0.f, 0.f}, [&](ItemHealth& s) {
      s.immortal = false;
      s.health = 3.f;
      // No hit sounds are set, so the death clip is the only one that can turn up among the plays.
      s.deathSound = sound;
      s.deathEffect = effect;
      s.deathDisplayDuration = c.wreckDuration;
      if (c.withWreck) s.deathDisplayItem = wreck;
    });
    // The Ref turns false once the object is destroyed, so it can still be tested when h no longer
    // points at anything.
    Ref<Object> dying = h->GetObject();
    HookCounts n(*h);
    // 5 against a health of 3 kills with the first hit. It also reaches the normal class, which
    // makes it the first of the two normal hits counted below.
    h->ApplyDamage(5.f, "", false, false);

    EXPECT_FALSE(h->IsAlive());
    EXPECT_TRUE(h->deathInAction);
    EXPECT_EQ(n.depleted, 1);
    EXPECT_EQ(n.valueChanged, 2);  // the hit and the death
    // The comparison is strict: at 4999 the sound is heard, at 5000 it is not.
    const bool heard = c.soundLength > 0.f && c.cameraDistance < ItemHealth::PLAYSOUNDTHRESHOLD;
    EXPECT_EQ(PlayedClips(), heard ? std::vector<std::string>{"death"} : std::vector<std::string>{});
    if (effect) {
      ASSERT_EQ(Copies("Death FX").size(), 1u);
      EXPECT_TRUE(Copies("Death FX")[0]->GetComponent<ParticleSystem>()->IsPlaying());
      EXPECT_EQ(Copies("Death FX")[0]->Position(), Vec3(c.cameraDistance, 0.f, 0.f));
    }
    // The wreck copy is named after the dying object and not after the "Wreck Item" it was made
    // from.
    EXPECT_EQ(Copies("Wreck: Satellite").size(), c.withWreck ? 1u : 0u);

    // A further hit while dying shows damage, no second death.
    h->ApplyDamage(10.f, "", false, false);
    EXPECT_EQ(n.depleted, 1);
    EXPECT_EQ(n.normal, 2);

    // For a delay of 3 s this is about 180 frames: the object must still exist one frame before
    // that and be gone two frames after it, a margin that absorbs rounding. For a delay of 0 the
    // first call gets -1 and must run no frame, or the object would already be gone.
    const int framesToDeath = static_cast<int>(c.completionDelay / kDt);
    Frames(framesToDeath - 1, kDt);
    EXPECT_TRUE(dying) << "destroyed early";
    EXPECT_EQ(n.completed, 0);
    Frames(3, kDt);
    EXPECT_FALSE(dying) << "not destroyed after " << c.completionDelay << " s";
    EXPECT_EQ(n.completed, 1);
    // 400 frames are about 6.7 s, more than any duration in the table. A copy left over would
    // upset the next case's counts, which go by name.
    Frames(400, kDt);  // let every copy expire before the next case
    EXPECT_TRUE(Copies("Death FX").empty());
    EXPECT_TRUE(Copies("Wreck: Satellite").empty());
  }
}

TEST_F(Health, DeathWithoutEffectsDestroysAtOnceAndSwapsObjects) {
  Object* intact = scene->CreateObject("Intact");
  Object* debris = scene->CreateObject("Debris");
  debris->SetActive(false);
  ItemHealth* h = Item("Satellite", Vec3(0.f), [&](ItemHealth& s) {
    WithSounds(s);
    s.immortal = false;
    s.health = 10.f;
    s.deathEffect = deathFx;
    s.setKinematicOnDeath = true;
    // The null entry stands for an empty slot, which must be passed over without stopping the
    // death.
    s.objectsToHideOnDeath = {intact, nullptr};
    s.objectsToShowOnDeath = {debris};
  });
  auto* body = h->GetObject()->AddComponent<Rigidbody>();
  body->isKinematic = false;
  Ref<Object> dying = h->GetObject();
  HookCounts n(*h);

  // The last argument turns the death effects off, so the death is carried out within this call
  // and deathInAction stays false. Nothing is played or spawned, not even the sound of the hit
  // itself, although the clips are set.
  h->ApplyDamage(20.f, "", false, true);
  EXPECT_EQ(n.depleted, 1);
  EXPECT_EQ(n.valueChanged, 2);  // the hit and the death
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(intact->ActiveSelf());
  EXPECT_TRUE(debris->ActiveSelf());
  EXPECT_FALSE(h->deathInAction);
  EXPECT_TRUE(PlayedClips().empty());
  EXPECT_TRUE(Copies("Death FX").empty());
  Frames(1);
  EXPECT_FALSE(dying);
  // A death without effects never raises DeathEffectCompleted, so code that must hear of every
  // death has to listen to HealthDepleted.
  EXPECT_EQ(n.completed, 0);
}

TEST_F(Health, AMortalObjectAtZeroDiesOnEveryAcceptedHit) {
  // The health is left at its starting value, at which a mortal object already counts as dead.
  ItemHealth* h = Item("Husk", Vec3(0.f), [](ItemHealth& s) { s.immortal = false; });
  EXPECT_FALSE(h->IsAlive());
  HookCounts n(*h);
  // Being dead does not block a hit; each accepted one raises the depletion hook again, unlike a
  // hit during a death still in progress. No frame runs between the calls, so the object is still
  // there to be hit.
  h->ApplyDamage(1.f, "", false, true);
  h->ApplyDamage(1.f, "", false, true);
  EXPECT_EQ(n.depleted, 2);
  h->ApplyDamage(1.f, "Rock", false, true);
  h->ApplyDamage(1.f, "Rock", false, true);  // inside the window: ignored
  EXPECT_EQ(n.depleted, 3);
}

TEST_F(Health, ImmortalObjectsReportHitsButNeverDie) {
  ItemHealth* h = Item("Moon", Vec3(0.f), [&](ItemHealth& s) {
    WithSounds(s);
    s.health = 1.f;
    s.deathEffect = deathFx;
  });
  HookCounts n(*h);
  // The hits are unnamed, so the source window drops none of them although they are only one frame
  // apart.
  for (int i = 0; i < 5; ++i) {
    h->ApplyDamage(1000.f, "", false, false);
    Frames(1);
  }
  EXPECT_EQ(n.normal, 5);
  EXPECT_EQ(n.depleted, 0);
  EXPECT_FLOAT_EQ(h->GetHealth(), 1.f);
  EXPECT_TRUE(h->IsAlive());
  EXPECT_EQ(PlayedClips(), std::vector<std::string>(5, "normal"));
  EXPECT_TRUE(Copies("Death FX").empty());
  // noDamageEffectResponse silences the effects, not the events.
  output.plays.clear();
  h->ApplyDamage(1000.f, "", true, false);
  EXPECT_EQ(n.normal, 6);
  EXPECT_TRUE(PlayedClips().empty());
}

TEST_F(Health, SoundsNeedAListenerNearbyAndPlayOnTheOwnSourceFirst) {
  struct Case {
    const char* name;
    bool camera;
    float distance;
    bool ownSource;
    bool heard;
  };
  const std::vector<Case> cases = {
      {"no main camera counts as far", false, 0.f, false, false},
      {"just inside", true, 4999.f, false, true},
      {"at the threshold", true, 5000.f, false, false},
      {"own source plays it over its clip", true, 10.f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    output.plays.clear();
    camera->SetActive(c.camera);
    ItemHealth* h = Item("Target", {c.distance, 0.f, 0.f}, [&](ItemHealth& s) {
      if (c.ownSource) s.GetObject()->AddComponent<AudioSource>();
      WithSounds(s);
      s.immortal = false;
      s.health = 50.f;
    });
    // Health goes from 50 to 40, then to 45, and -1 fills it up. That makes three different
    // reactions, each with its own clip, in the order checked below.
    h->ApplyDamage(10.f, "", false, false);  // normal damage
    h->ResumeHealth(5.f);                    // resumed
    h->ResumeHealth(-1.f);                   // full
    // Effects do not depend on the listener.
    EXPECT_EQ(Copies("Normal FX").size(), 1u);
    if (!c.heard) {
      EXPECT_TRUE(output.plays.empty());
    } else {
      ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"normal", "resume", "full"}));
      // The object's own source changes only who plays the clip: the play is one-shot at the same
      // position either way, and atPoint tells the two apart.
      for (const AudioPlay& p : output.plays) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_EQ(p.atPoint, !c.ownSource);
        EXPECT_EQ(p.position, Vec3(c.distance, 0.f, 0.f));
      }
    }
    Scene::Destroy(h->GetObject());
    // Gives the 0.5 s effect copy time to expire, because the next case expects to find exactly
    // one.
    Frames(60);
  }
  camera->SetActive(true);
}

TEST_F(Health, HealingFillsToTheCeilingAndNeedsALiveObject) {
  struct Case {
    const char* name;
    float start;
    bool resume;  // ResumeHealth, else SetHealth
    float amount;
    bool resurrect;
    float expected;
    int resumed, full;
  };
  // An amount of -1 means "fill up", while the other negative amounts count by their size: -10
  // heals 50 to 60, and -20 stores 20. 95 + 10 would be 105 and stops at 100. Reaching the ceiling
  // raises the full hook in place of the resumed one. SetHealth may also lower the value, as from
  // 50 to 20, and still reports it as resumed.
  const std::vector<Case> cases = {
      {"resume 10 from 50", 50.f, true, 10.f, false, 60.f, 1, 0},
      {"resume -10 heals by 10", 50.f, true, -10.f, false, 60.f, 1, 0},
      {"resume -1 fills", 50.f, true, -1.f, false, 100.f, 0, 1},
      {"resume past the ceiling stops there", 95.f, true, 10.f, false, 100.f, 0, 1},
      {"resume a dead object: nothing", 0.f, true, 10.f, false, 0.f, 0, 0},
      {"set -20 stores 20", 50.f, false, -20.f, false, 20.f, 1, 0},
      {"set -1 fills", 50.f, false, -1.f, false, 100.f, 0, 1},
      {"set on a dead object without resurrect: nothing", 0.f, false, 30.f, false, 0.f, 0, 0},
      {"set with resurrect revives", 0.f, false, 30.f, true, 30.f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemHealth* h = Item("Target", Vec3(0.f), [&](ItemHealth& s) {
      s.immortal = false;
      s.health = c.start;
    });
    HookCounts n(*h);
    if (c.resume)
      h->ResumeHealth(c.amount);
    else
      h->SetHealth(c.amount, c.resurrect);
    EXPECT_FLOAT_EQ(h->GetHealth(), c.expected);
    EXPECT_EQ(n.resumed, c.resumed);
    EXPECT_EQ(n.full, c.full);
    // A call refused on a dead object raises no hook at all, so the sum is 0 there.
    EXPECT_EQ(n.valueChanged, c.resumed + c.full);
    EXPECT_EQ(h->IsAlive(), c.expected > 0.f);
    Scene::Destroy(h->GetObject());
    Frames(1);
  }
}

TEST_F(Health, AListenerMayHitTheSameObjectFromAReaction) {
  ItemHealth* h = Item("Target", Vec3(0.f), [](ItemHealth& s) {
    s.immortal = false;
    s.health = 50.f;
  });
  int reentered = 0;
  h->HealthResumed.Add([&] {
    // The counter lets only the first reaction hit, so the listener cannot keep setting itself
    // off.
    if (reentered++ == 0) h->ApplyDamage(7.f, "", true, true);
  });
  h->ResumeHealth(10.f);  // the lock held around the heal must let the hit through
  // 50 + 10 is 60, and the listener's hit takes 7 from that. A result of 60 would mean that the
  // nested hit was refused.
  EXPECT_FLOAT_EQ(h->GetHealth(), 53.f);
}

TEST_F(Health, ACopyIsIndependentOfItsTemplate) {
  Object* t = scene->CreateTemplate("Satellite");
  auto* original = t->AddComponent<ItemHealth>();
  original->immortal = false;
  original->health = 40.f;
  original->scratchEffect = scratchFx;
  Object* copy = scene->Instantiate(*t);
  auto* h = copy->GetComponent<ItemHealth>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->IsAlive());
  EXPECT_TRUE(h->scratchEffect);
  h->ApplyDamage(10.f, "", true, true);
  EXPECT_FLOAT_EQ(h->GetHealth(), 30.f);
  // If the hit wrote through to the template, later copies would start with less than 40.
  EXPECT_FLOAT_EQ(original->health, 40.f);
}

// The depletion hook's own target is marked for removal before any listener runs, as a first
// listener would have done it; a copy of the health neither inherits the target nor removes it,
// and a target already gone leaves the listeners to run alone.
TEST_F(Health, TheDepletionTargetGoesBeforeTheListenersAndStaysWithItsHealth) {
  ItemHealth* h = Item("Satellite", Vec3(0.f), [](ItemHealth& s) {
    s.immortal = false;
    s.health = 5.f;
  });
  Object* self = h->GetObject();
  h->HealthDepleted.DestroyOnInvoke(self);
  Ref<Object> copy = scene->Instantiate(*self);
  ASSERT_TRUE(copy);
  // Raised by hand on the copy: an inherited target would mark the original for removal, and one
  // redirected to the copy would remove the copy. Neither may happen.
  copy->GetComponent<ItemHealth>()->HealthDepleted.Invoke();
  Frames(1);
  EXPECT_FALSE(self->IsDestroyPending());
  EXPECT_TRUE(copy);

  // Read inside the listener, because after the call it could no longer be told which came first,
  // the mark or the listener.
  bool pendingInListener = false;
  h->HealthDepleted.Add([&] { pendingInListener = self->IsDestroyPending(); });
  Ref<Object> gone = self;
  h->ApplyDamage(10.f, "", true, false);  // with death effects: the health itself waits for them
  EXPECT_TRUE(pendingInListener);
  Frames(1);
  EXPECT_FALSE(gone);

  ItemHealth* other = Item("Other", Vec3(0.f), [](ItemHealth&) {});
  Object* elsewhere = scene->CreateObject("Elsewhere");
  other->HealthDepleted.DestroyOnInvoke(elsewhere);
  Scene::Destroy(elsewhere);
  // The frame completes the removal, so the hook is left with a target that no longer exists.
  Frames(1);
  int heard = 0;
  other->HealthDepleted.Add([&] { ++heard; });
  other->HealthDepleted.Invoke();
  EXPECT_EQ(heard, 1);
  // A lost target must not be replaced by the health's own object.
  EXPECT_FALSE(other->GetObject()->IsDestroyPending());
}

}  // namespace
}  // namespace sky
