#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

namespace sky {

class AudioSource;
class Object;
class ParticleSystem;

// Health that hits lower and healing raises. Hits are classed by size (unnoticed, scratch, normal
// damage), announced through hooks and shown with sounds and particle effects; repeated hits from
// one named source within a short real-time window count once. When health runs out the object
// dies, with or without death effects, and is destroyed once they are over.
class ItemHealth : public Component {
  SKY_COMPONENT(ItemHealth)
 public:
  // Largest distance (scene units) from the main camera at which the object's sounds play.
  static constexpr float PLAYSOUNDTHRESHOLD = 5000.f;

  // Held around every change of health and its reactions. Re-entrant, because a reaction's
  // listener may hit or heal the same object again. Health changes on the game's thread only,
  // so a depth count is all the holding there is; a mutex cost every body 40 bytes.
  struct UpdateToken {
    int depth = 0;
    UpdateToken() = default;
    UpdateToken(const UpdateToken&) {}  // a copy starts unheld
    UpdateToken& operator=(const UpdateToken&) { return *this; }
    void lock() { ++depth; }
    void unlock() { --depth; }
    bool Held() const { return depth > 0; }
  };

  // HealthDepleted, with room for the one reaction nearly every satellite has, its own removal,
  // held as a handle so that a satellite does not carry a listener list for it.
  class DepletionHook : public Hook<> {
   public:
    DepletionHook() = default;
    // A copy starts without the original's target, as it does without its listeners.
    DepletionHook(const DepletionHook& other) : Hook<>(other) {}
    DepletionHook& operator=(const DepletionHook&) { return *this; }
    // From now on every invocation destroys `object` (when it still lives) before the listeners run.
    void DestroyOnInvoke(Object* object) { doomed = object; }
    void Invoke();

   private:
    Ref<Object> doomed;
  };

  float maxHealth = 100.f;
  float health = 0.f;
  float multipleHitTimeLimit = 0.1f;  // real seconds in which one named source counts once
  float scratchThreshold = 1.f;
  Ref<AudioClip> scratchSound;
  Ref<ParticleSystem> scratchEffect;  // template
  float normalDamageThreshold = 5.f;
  Ref<AudioClip> normalDamageSound;
  Ref<ParticleSystem> normalDamageEffect;  // template
  std::vector<Ref<Object>> objectsToHideOnDeath;
  std::vector<Ref<Object>> objectsToShowOnDeath;
  Ref<AudioClip> deathSound;
  Ref<ParticleSystem> deathEffect;       // template
  float deathDisplayDuration = 5.f;      // seconds the wreck stays (absolute value)
  Ref<ParticleSystem> deathDisplayItem;  // template of the wreck
  Ref<AudioClip> resumeHealthSound;
  Ref<AudioClip> fullHealthSound;

  Hook<> HealthValueChanged;
  Hook<> HealthResumed;
  Hook<> HealthFull;
  Hook<> UnnoticedDamageTaken;
  Hook<> ScratchTaken;
  Hook<> NormalDamageTaken;
  DepletionHook HealthDepleted;
  Hook<> DeathEffectCompleted;

  UpdateToken healthUpdateToken;
  // The flags side by side, where they fill what the token leaves of an eight-byte word.
  bool immortal = true;  // hits never lower health; the object never dies
  bool setKinematicOnDeath = false;
  bool isAlive = false;
  bool deathInAction = false;  // set for good once the death effects start
  Ref<AudioSource> audsrc;
  std::string currentDamageSourceName;
  Vec3 damagePosition{0.f};  // world position at the last hit that lowered health

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  void ApplyDamage(float currentDamage, const std::string& damageSourceName, bool noDamageEffectResponse,
                   bool noDeathEffectResponse);
  // Heals by |resumeAmount|; exactly -1 fills to maxHealth.
  void ResumeHealth(float resumeAmount);
  // Sets |val| (exactly -1: maxHealth); resurrect lets it act on a dead object.
  void SetHealth(float val, bool resurrect);
  void SetMaxHealth(float val) { maxHealth = val; }
  void SetMortality(bool val) { immortal = val; }
  bool IsAlive() const { return isAlive; }
  float GetHealth() const { return health; }
  float GetMaxHealth() const { return maxHealth; }
  bool IsImmortal() const { return immortal; }

  void ActionsAfterChangingHealth();
  // Without a main camera there is no one to hear, so the object counts as far away.
  bool NotFarFromCamera() const;

  Routine DelayedResetDamageSourceName(float delay);
  Routine ShowDeathObjects();
  Routine HideDeadObjects();
  Routine PlayDeathEffects();
  Routine DeathEffectCompletion(float delay);
  Routine PlayNormalDamageEffects();
  Routine PlayScratchEffects();

 private:
  void PlaySound(const Ref<AudioClip>& clip, Vec3 position);
  // Copies an effect template to `position`; the copy's effect, or null when nothing was copied.
  ParticleSystem* SpawnEffect(const Ref<ParticleSystem>& effect, Vec3 position);
  void PlayHitEffects(const Ref<AudioClip>& sound, const Ref<ParticleSystem>& effect);
};

}  // namespace sky
