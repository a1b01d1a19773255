#pragma once
// A scene with a main camera at the origin, a recording audio output, one-second-per-unit clips
// and particle-effect templates, for the health and damage tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damage/ItemHealth.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace sky::test {

class HealthFixture : public SceneFixture {
 protected:
  HealthFixture() {
    Audio::Reset();
    Audio::SetBackend(&output);
    camera = scene->CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
  }
  ~HealthFixture() override {
    Audio::Reset();
    Audio::SetBackend(nullptr);
  }

  // A clip of `seconds` length.
  static Ref<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClips::Add(
        AudioClip(name, 1, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.f)));
  }

  // A particle-effect template lasting `seconds`.
  Ref<ParticleSystem> Effect(const std::string& name, float seconds) {
    Object* t = scene->CreateTemplate(name);
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->duration = seconds;
    ps->loop = false;
    ps->playOnAwake = false;
    return ps;
  }

  // An object with health whose settings `setup` fills before its creation moment, as a scene would.
  template <class F>
  ItemHealth* Item(const std::string& name, Vec3 at, F setup) {
    Object* o = scene->CreateObject(name);
    o->SetActive(false);
    o->SetPosition(at);
    auto* h = o->AddComponent<ItemHealth>();
    setup(*h);
    o->SetActive(true);
    return h;
  }

  // Live copies of a template (roots carrying its name).
  std::vector<Object*> Copies(const std::string& name) const {
    std::vector<Object*> out;
    for (const auto& root : scene->Roots())
      if (root->name == name && !root->IsDestroyPending()) out.push_back(root.get());
    return out;
  }

  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> names;
    for (const AudioPlay& p : output.plays) names.push_back(p.clip);
    return names;
  }

  NullAudioBackend output;
  Object* camera = nullptr;
};

}  // namespace sky::test
