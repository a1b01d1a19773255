/*
 * Hands collisions to contact damagers and reads the outcome from the touched object's health. A
 * hit lands when the object's own tag is in the damager's list and the object itself carries an
 * ItemHealth. The damager's object name travels along as the damage source, and the health uses it
 * to drop a repeat from the same source within a short time. One test goes through the scene's
 * collision notice instead, to see both sides react.
 */
#include <string>
#include <vector>

#include "damage/ItemContactDamager.h"
#include "support/HealthTestFixture.h"

namespace sky {
namespace {

constexpr float kDt = 1.f / 60.f;

class Damage : public test::HealthFixture {
 protected:
  // The object name matters here, because the health records it as the source of the damage.
  ItemContactDamager* Damager(const std::string& name) {
    return scene->CreateObject(name)->AddComponent<ItemContactDamager>();
  }
  ItemHealth* Target(const std::string& tag, float health = 100.f) {
    ItemHealth* h = Item("Target", Vec3(0.f), [&](ItemHealth& s) {
      s.immortal = false;
      s.health = health;
    });
    h->GetObject()->tag = tag;
    return h;
  }
  // Calls the handler directly, so only this damager reacts, and the collision carries nothing but
  // the other object.
  static void Touch(ItemContactDamager* d, Object* other) {
    Collision c;
    c.other = other;
    d->OnCollisionEnter(c);
  }
};

TEST_F(Damage, ContactDamagesOnlyTaggedObjectsWithTheirOwnHealth) {
  struct Case {
    const char* name;
    std::string tag;
    std::vector<std::string> tags;  // empty: the damager's defaults
    bool healthOnChild;
    float expectedHealth;
  };
  // A default hit takes 50 from 100, so 50 means that it landed and 100 that it was refused.
  const std::vector<Case> cases = {
      {"default tags: Military", "Military", {}, false, 50.f},
      {"default tags: Zombies", "Zombies", {}, false, 50.f},
      {"untagged", "Untagged", {}, false, 100.f},
      {"tag compared exactly", "military", {}, false, 100.f},
      {"health only on a child", "Military", {}, true, 100.f},
      {"replaced list", "Celestial Body", {"Celestial Body"}, false, 50.f},
      {"replaced list drops the defaults", "Military", {"Celestial Body"}, false, 100.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemContactDamager* d = Damager("Missile");
    if (!c.tags.empty()) d->SetDamagableObjects(c.tags);
    ItemHealth* h = nullptr;
    Object* touched = nullptr;
    if (c.healthOnChild) {
      touched = scene->CreateObject("Hull");
      touched->tag = c.tag;
      // The touched parent has the matching tag and the untagged child has the health, so the tag
      // check passes and only the lack of a health on the parent itself stops the damage.
      h = Target("Untagged");
      h->GetObject()->SetParent(touched);
    } else {
      h = Target(c.tag);
      touched = h->GetObject();
    }
    Touch(d, touched);
    EXPECT_FLOAT_EQ(h->GetHealth(), c.expectedHealth);
    EXPECT_EQ(h->currentDamageSourceName, c.expectedHealth < 100.f ? "Missile" : "");
    Scene::Destroy(d->GetObject());
    Scene::Destroy(touched);
    Frames(1);
  }
}

TEST_F(Damage, TagListHelpers) {
  Object* go = scene->CreateObject("go");
  go->tag = "Civilians";
  EXPECT_TRUE(ItemContactDamager::CheckMatching(go, {"Humanoid", "Civilians"}));
  EXPECT_FALSE(ItemContactDamager::CheckMatching(go, {}));
  EXPECT_FALSE(ItemContactDamager::CheckMatching(nullptr, {"Civilians"}));

  ItemContactDamager* d = Damager("d");
  // The argument is a reference to the very member being replaced, so clearing the member before
  // copying would lose the list.
  d->SetDamagableObjects(d->damagableObjectTags);  // its own list: kept, not emptied
  EXPECT_EQ(d->damagableObjectTags, (std::vector<std::string>{"Humanoid", "Military", "Civilians", "Zombies"}));
  d->SetDamageCausable(7.f);
  EXPECT_FLOAT_EQ(d->damage, 7.f);
}

TEST_F(Damage, DamagersSharingTheBodyNameCountAsOneSource) {
  struct Case {
    const char* name;
    std::string first, second;
    int framesBetween;
    float expectedHealth;
  };
  // Three frames of 1/60 s are 0.05 s, so the second hit is dropped and 1000 - 100 leaves 900.
  // Twelve frames are 0.2 s, so both count and 800 is left. The last pair hits in the same frame,
  // yet both count because the names differ.
  const std::vector<Case> cases = {
      {"two bodies within 0.1 s", "Body", "Body", 3, 900.f},
      {"two bodies 0.2 s apart", "Body", "Body", 12, 800.f},
      {"a body and a missile", "Body", "Missile", 0, 800.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemContactDamager* a = Damager(c.first);
    ItemContactDamager* b = Damager(c.second);
    for (auto* d : {a, b}) {
      d->damage = 100.f;
      d->SetDamagableObjects({"Celestial Body"});
    }
    ItemHealth* h = Target("Celestial Body", 1000.f);
    Touch(a, h->GetObject());
    Frames(c.framesBetween, kDt);
    Touch(b, h->GetObject());
    EXPECT_FLOAT_EQ(h->GetHealth(), c.expectedHealth);
    for (Object* o : {a->GetObject(), b->GetObject(), h->GetObject()}) Scene::Destroy(o);
    Frames(1);
  }
}

TEST_F(Damage, ACollisionReachesBothSides) {
  auto body = [&](const char* name) {
    ItemHealth* h = Target("Celestial Body", 1000.f);
    h->GetObject()->name = name;
    auto* d = h->GetObject()->AddComponent<ItemContactDamager>();
    d->damage = 100.f;
    d->SetDamagableObjects({"Celestial Body"});
    return h;
  };
  ItemHealth* a = body("Body");
  ItemHealth* b = body("Rock");
  // One notice has to run the handlers of both objects: each body loses the other's 100 and ends
  // at 900.
  scene->NotifyCollision(*a->GetObject(), *b->GetObject(), Vec3(0.f), Vec3(0.f));
  EXPECT_FLOAT_EQ(a->GetHealth(), 900.f);
  EXPECT_FLOAT_EQ(b->GetHealth(), 900.f);
}

}  // namespace
}  // namespace sky
