#include "damage/ItemHealth.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace sky {

namespace {

// Belongs to no component, so an effect outlives the object that spawned it and is still cleared.
Routine DestroyAfter(Ref<Object> object, float seconds) {
  if (seconds > 0.f) co_await WaitSeconds{seconds};
  if (object) Scene::Destroy(object.Get());
}

}  // namespace

void ItemHealth::DepletionHook::Invoke() {
  if (Object* object = doomed.Get()) Scene::Destroy(object);
  Hook<>::Invoke();
}

void ItemHealth::Fields(FieldVisitor& v) {
  v("maxHealth", maxHealth);
  v("health", health);
  v("immortal", immortal);
  v("multipleHitTimeLimit", multipleHitTimeLimit);
  v("scratchThreshold", scratchThreshold);
  v("scratchSound", scratchSound);
  v("scratchEffect", scratchEffect);
  v("normalDamageThreshold", normalDamageThreshold);
  v("normalDamageSound", normalDamageSound);
  v("normalDamageEffect", normalDamageEffect);
  v("objectsToHideOnDeath", objectsToHideOnDeath);
  v("objectsToShowOnDeath", objectsToShowOnDeath);
  v("setKinematicOnDeath", setKinematicOnDeath);
  v("deathSound", deathSound);
  v("deathEffect", deathEffect);
  v("deathDisplayDuration", deathDisplayDuration);
  v("deathDisplayItem", deathDisplayItem);
  v("resumeHealthSound", resumeHealthSound);
  v("fullHealthSound", fullHealthSound);
  v("isAlive", isAlive);
  v("deathInAction", deathInAction);
  v("audsrc", audsrc);
  v("currentDamageSourceName", currentDamageSourceName);
  v("damagePosition", damagePosition);
}

void ItemHealth::Awake() {
  isAlive = health > 0.f;
  audsrc = GetObject()->GetComponent<AudioSource>();
}

bool ItemHealth::NotFarFromCamera() const {
  const Camera* cam = Camera::Main();
  if (!cam || !cam->GetObject()) return false;
  return glm::distance(GetObject()->Position(), cam->GetObject()->Position()) < PLAYSOUNDTHRESHOLD;
}

void ItemHealth::PlaySound(const Ref<AudioClip>& clip, Vec3 position) {
  if (!clip) return;
  if (AudioSource* source = audsrc.Get())
    source->PlayOneShot(clip);
  else
    Audio::PlayClipAtPoint(clip, position);
}

ParticleSystem* ItemHealth::SpawnEffect(const Ref<ParticleSystem>& effect, Vec3 position) {
  const ParticleSystem* original = effect.Get();
  if (!original || !original->GetObject() || !GetScene()) return nullptr;
  Object* copy = GetScene()->Instantiate(*original->GetObject(), position, QuatIdentity());
  return copy ? copy->GetComponent<ParticleSystem>() : nullptr;
}

void ItemHealth::ApplyDamage(float currentDamage, const std::string& damageSourceName, bool noDamageEffectResponse,
                             bool noDeathEffectResponse) {
  if (!damageSourceName.empty() && damageSourceName == currentDamageSourceName) return;
  currentDamageSourceName = damageSourceName;

  if (!immortal) {
    std::lock_guard lock(healthUpdateToken);
    health -= std::fabs(currentDamage);
    if (health <= 0.f) isAlive = false;
    damagePosition = GetObject()->Position();
  }

  // Classed by the signed value: a negative hit still hurts but goes unnoticed.
  if (currentDamage >= normalDamageThreshold)
    NormalDamageTaken.Invoke();
  else if (currentDamage >= scratchThreshold)
    ScratchTaken.Invoke();
  else
    UnnoticedDamageTaken.Invoke();
  HealthValueChanged.Invoke();

  if (immortal || deathInAction || isAlive) {
    if (!noDamageEffectResponse) {
      // Strictly above: a hit exactly at a threshold shows the smaller class's effects.
      if (currentDamage > normalDamageThreshold)
        PlayNormalDamageEffects();
      else if (currentDamage > scratchThreshold)
        PlayScratchEffects();
    }
  } else {
    if (setKinematicOnDeath) {
      if (auto* body = GetObject()->GetComponent<Rigidbody>()) body->isKinematic = true;
    }
    if (noDeathEffectResponse) {
      HealthDepleted.Invoke();
      HealthValueChanged.Invoke();
      Scene::Destroy(GetObject());
    } else {
      deathInAction = true;
      HealthDepleted.Invoke();
      HealthValueChanged.Invoke();
      PlayDeathEffects();
    }
    HideDeadObjects();
    ShowDeathObjects();
  }

  DelayedResetDamageSourceName(multipleHitTimeLimit);
}

void ItemHealth::ResumeHealth(float resumeAmount) {
  if (!isAlive) return;
  std::lock_guard lock(healthUpdateToken);
  health = resumeAmount == -1.f ? maxHealth : health + std::fabs(resumeAmount);
  ActionsAfterChangingHealth();
}

void ItemHealth::SetHealth(float val, bool resurrect) {
  if (!isAlive && !resurrect) return;
  std::lock_guard lock(healthUpdateToken);
  health = val == -1.f ? maxHealth : std::fabs(val);
  if (health > 0.f) isAlive = true;
  ActionsAfterChangingHealth();
}

void ItemHealth::ActionsAfterChangingHealth() {
  if (health >= maxHealth) {
    health = maxHealth;
    if (NotFarFromCamera()) PlaySound(fullHealthSound, GetObject()->Position());
    HealthFull.Invoke();
  } else {
    if (NotFarFromCamera()) PlaySound(resumeHealthSound, GetObject()->Position());
    HealthResumed.Invoke();
  }
  HealthValueChanged.Invoke();
}

Routine ItemHealth::DelayedResetDamageSourceName(float delay) {
  co_await WaitRealSeconds{delay};
  currentDamageSourceName.clear();
}

Routine ItemHealth::HideDeadObjects() {
  for (const Ref<Object>& o : objectsToHideOnDeath)
    if (o) o->SetActive(false);
  co_return;
}

Routine ItemHealth::ShowDeathObjects() {
  for (const Ref<Object>& o : objectsToShowOnDeath)
    if (o) o->SetActive(true);
  co_return;
}

void ItemHealth::PlayHitEffects(const Ref<AudioClip>& sound, const Ref<ParticleSystem>& effect) {
  if (NotFarFromCamera() && sound) PlaySound(sound, damagePosition);
  if (ParticleSystem* copy = SpawnEffect(effect, damagePosition)) DestroyAfter(copy->GetObject(), copy->duration);
}

Routine ItemHealth::PlayScratchEffects() {
  PlayHitEffects(scratchSound, scratchEffect);
  co_return;
}

Routine ItemHealth::PlayNormalDamageEffects() {
  PlayHitEffects(normalDamageSound, normalDamageEffect);
  co_return;
}

Routine ItemHealth::PlayDeathEffects() {
  float s = 0.f;
  if (NotFarFromCamera() && deathSound) {
    PlaySound(deathSound, damagePosition);
    s = deathSound->Length();
  }
  float e = 0.f;
  if (ParticleSystem* copy = SpawnEffect(deathEffect, damagePosition)) {
    e = copy->duration;
    copy->Play();
    DestroyAfter(copy->GetObject(), e);
  }
  float w = 0.f;
  if (ParticleSystem* copy = SpawnEffect(deathDisplayItem, damagePosition)) {
    copy->GetObject()->name = "Wreck: " + GetObject()->name;
    w = std::fabs(deathDisplayDuration);
    DestroyAfter(copy->GetObject(), w);
  }
  DeathEffectCompletion(std::max({s, e, w}));
  co_return;
}

Routine ItemHealth::DeathEffectCompletion(float delay) {
  co_await WaitRealSeconds{delay};
  DeathEffectCompleted.Invoke();
  if (!immortal) Scene::Destroy(GetObject());
}

}  // namespace sky
